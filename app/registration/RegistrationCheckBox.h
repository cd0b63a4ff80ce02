#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The registration page's "don't show again" box, drawn as an icon: the outline of a square,
    and while ticked the square with a tick. */
class RegistrationCheckBox : public juce::Button
{
public:
    RegistrationCheckBox();

    /** The icons in unit coordinates, scaled to the button's shorter side. */
    static juce::Path getBoxIcon();
    static juce::Path getTickedIcon();

    static constexpr float strokeThickness = 1.5f;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
};
