#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CustomLookAndFeel;

/** A toggle drawn by the look in the colour it was made with. It takes the look once, when it
    is made, and must not outlive that look. */
class ModernToggleButton : public juce::ToggleButton
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        virtual void drawModernToggleButton (juce::Graphics& g, ModernToggleButton& button, juce::Colour colour,
                                             bool shouldDrawButtonAsHighlighted) = 0;
    };

    ModernToggleButton (juce::Colour circleColour, const juce::String& text);

    juce::Colour getCircleColour() const noexcept { return circleColour; }

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    juce::Colour circleColour;
    CustomLookAndFeel* look;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernToggleButton)
};
