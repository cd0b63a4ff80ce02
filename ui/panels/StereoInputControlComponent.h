#pragma once

#include "ui/panels/InputControlComponent.h"

/** The preamp panels of a linked pair of inputs, side by side. */
class StereoInputControlComponent : public juce::Component
{
public:
    /** Panels for inputs firstInput and firstInput + 1 on the same model. */
    StereoInputControlComponent (InputControlModel* model, int firstInput, int instrumentInputs);

    InputControlComponent& getLeft() noexcept { return left; }
    InputControlComponent& getRight() noexcept { return right; }

    void resized() override;

private:
    InputControlComponent left, right; // the right one goes first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoInputControlComponent)
};
