#include "ui/look/FittedText.h"

namespace
{
float scaleOrDefault (float minimumHorizontalScale)
{
    return minimumHorizontalScale > 0.0f ? juce::jmin (1.0f, minimumHorizontalScale)
                                         : juce::Font::getDefaultMinimumHorizontalScaleFactor();
}
} // namespace

juce::Font FittedText::fontToFit (const juce::Font& font, const juce::String& text, float width,
                                  float minimumHorizontalScale)
{
    const auto squashed = font.getStringWidthFloat (text.trim()) * scaleOrDefault (minimumHorizontalScale);

    if (squashed <= width || squashed <= 0.0f)
        return font;

    // The width grows in step with the height; a little below the exact ratio keeps rounding
    // in the glyph layout from tipping the line over.
    const auto height = juce::jmax (1.0f, font.getHeight() * juce::jmax (0.0f, width) / squashed * 0.98f);
    return font.withHeight (height);
}

void FittedText::drawLine (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                           juce::Justification justification, float minimumHorizontalScale)
{
    const auto scale = scaleOrDefault (minimumHorizontalScale);
    const auto font = fontToFit (g.getCurrentFont(), text, area.getWidth(), scale);

    juce::GlyphArrangement line;
    line.addFittedText (font, text, area.getX(), area.getY(), area.getWidth(), area.getHeight(), justification, 1, scale);
    line.draw (g);
}
