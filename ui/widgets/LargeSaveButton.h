#pragma once

#include "ui/widgets/ImageButtonBase.h"

/** The large save button of the preset pages. 120 by 60 pixels. */
class LargeSaveButton : public ImageButtonBase<juce::Button>
{
public:
    LargeSaveButton();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LargeSaveButton)
};
