#pragma once

#include "ui/widgets/ImageButtonBase.h"

/** The button that goes to the next step of a dialogue. 120 by 60 pixels. */
class NextButton : public ImageButtonBase<juce::Button>
{
public:
    NextButton();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NextButton)
};
