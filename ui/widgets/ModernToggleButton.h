#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A toggle drawn by the look in the colour it was made with. */
class ModernToggleButton
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        virtual void drawModernToggleButton (juce::Graphics& g, ModernToggleButton& button, juce::Colour colour,
                                             bool shouldDrawButtonAsHighlighted) = 0;
    };
};
