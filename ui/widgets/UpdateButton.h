#pragma once

#include "ui/widgets/ImageButtonBase.h"

/** The button that starts a firmware update. 120 by 60 pixels. */
class UpdateButton : public ImageButtonBase<juce::Button>
{
public:
    UpdateButton();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateButton)
};
