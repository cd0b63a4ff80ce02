#pragma once

#include "ui/widgets/ImageButtonBase.h"

/** The button that deletes the chosen entry. 40 by 40 pixels. */
class DeleteButton : public ImageButtonBase<juce::Button>
{
public:
    DeleteButton();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeleteButton)
};
