#pragma once

#include <juce_graphics/juce_graphics.h>

/** One-line texts in places that may be narrower than the text: the framework squashes a line
    only down to a minimum horizontal scale and then cuts it to "..." (or, for plain text,
    drops characters), so the painters first make the font small enough for the line to fit. */
class FittedText
{
public:
    /** The font, made lower when needed so that the text, squashed to the minimum horizontal
        scale, fits into the width. A scale of 0 means the framework's default. */
    static juce::Font fontToFit (const juce::Font& font, const juce::String& text, float width,
                                 float minimumHorizontalScale = 0.0f);

    /** Draws the text on one line into the area, squashed and then made lower as needed. */
    static void drawLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                          juce::Justification justification, float minimumHorizontalScale = 0.0f);
};
