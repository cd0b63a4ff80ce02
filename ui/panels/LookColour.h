#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The default look's colour for the identifier, or the fallback when the look lacks it. */
inline juce::Colour lookColour (int colourId, juce::Colour fallback)
{
    auto& look = juce::LookAndFeel::getDefaultLookAndFeel();
    return look.isColourSpecified (colourId) ? look.findColour (colourId) : fallback;
}
