#pragma once

#include "ui/widgets/ImageButtonBase.h"

/** The cancel button of the dialogues. 120 by 60 pixels. */
class CancelButton : public ImageButtonBase<juce::Button>
{
public:
    CancelButton();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CancelButton)
};
