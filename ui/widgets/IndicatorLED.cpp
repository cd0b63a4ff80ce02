/*
 * Paints the current state's colour as a small disc with a soft glow around it, and repaints only
 * when the state number really changes.
 */
#include "ui/widgets/IndicatorLED.h"

IndicatorLED::IndicatorLED (std::map<int, juce::Colour> stateColours)
    : juce::Component ("Indicator LED Compoent"), colours (std::move (stateColours))
{
}

void IndicatorLED::setState (int newState)
{
    if (newState == state)
        return;

    state = newState;
    repaint();
}

juce::Colour IndicatorLED::getColourFor (int stateNumber) const
{
    // Uses find, so asking about an unknown state adds nothing to the map, unlike paint.
    const auto it = colours.find (stateNumber);
    return it != colours.end() ? it->second : juce::Colours::transparentBlack;
}

void IndicatorLED::paint (juce::Graphics& g)
{
    // A state without a colour stays dark from now on.
    const auto colour = colours.emplace (state, juce::Colours::transparentBlack).first->second;

    const int side = juce::jmin (getWidth(), getHeight());
    // In a 30 by 30 component the disc is 10 across, and the glow fades from half alpha at the
    // centre to nothing 15 pixels out.
    const int diameter = side / 3;
    const auto centre = getLocalBounds().getCentre().toFloat();

    g.setColour (colour);
    g.fillEllipse (juce::Rectangle<float> ((float) diameter, (float) diameter).withCentre (centre));

    const auto square = juce::Rectangle<float> ((float) side, (float) side).withCentre (centre);
    g.setGradientFill (juce::ColourGradient (colour.withMultipliedAlpha (0.5f), centre.x, centre.y, juce::Colours::transparentBlack,
                                             centre.x + (float) getWidth() / 2.0f, centre.y, true));
    g.fillRect (square);
}
