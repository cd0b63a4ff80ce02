#pragma once

#include "ui/widgets/ImageButtonBase.h"

/** The folder button that opens a file chooser. 40 by 45 pixels. */
class BrowseButton : public ImageButtonBase<juce::Button>
{
public:
    BrowseButton();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowseButton)
};
