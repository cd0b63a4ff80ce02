/*
 * Leaves all painting to the look found once in the constructor; when that lookup gave null, the
 * toggle draws nothing.
 */
#include "ui/widgets/ModernToggleButton.h"

#include "ui/look/CustomLookAndFeel.h"

ModernToggleButton::ModernToggleButton (juce::Colour colour, const juce::String& buttonText)
    : juce::ToggleButton (buttonText), circleColour (colour), look (CustomLookAndFeel::of (*this))
{
}

void ModernToggleButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    if (look != nullptr)
        look->drawModernToggleButton (g, *this, circleColour, highlighted);
}
