#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A text button that lights up and can flash on the shared flash clock. */
class IlluminatedButton
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        virtual void drawIlluminatedButtonText (juce::Graphics& g, IlluminatedButton& button, juce::Colour textColour,
                                                bool shouldDrawButtonAsHighlighted) = 0;
    };
};
