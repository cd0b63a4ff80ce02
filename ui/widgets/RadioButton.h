#pragma once

#include "ui/widgets/ImageButtonBase.h"

/** A round choice button. 25 by 25 pixels. */
class RadioButton : public ImageButtonBase<juce::Button>
{
public:
    RadioButton();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RadioButton)
};
