#pragma once

#include "ui/widgets/ImageButtonBase.h"
#include "ui/widgets/ModifierKeyButton.h"

/** The OK button of the dialogues; it reports the modifier keys held. 120 by 60 pixels. */
class OkButton : public ImageButtonBase<ModifierKeyButton>
{
public:
    OkButton();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OkButton)
};
