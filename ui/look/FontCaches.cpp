#include "ui/look/FontCaches.h"

void FontCaches::clear()
{
    juce::Typeface::clearTypefaceCache();

    // The framework offers no way to empty its caches of laid-out lines; as many new lines
    // as each keeps push every old one out.
    juce::Image scratch (juce::Image::ARGB, 8, 8, true, juce::SoftwareImageType());
    juce::Graphics g (scratch);
    g.setFont (juce::Font (1.0f));
    const juce::Rectangle<int> area (0, 0, 8, 8);

    for (int i = 0; i < frameworkLinesKept; ++i)
    {
        const auto text = "\x01" + juce::String (i);
        g.drawSingleLineText (text, 0, 4);
        g.drawMultiLineText (text, 0, 4, 8);
        g.drawText (text, area.toFloat(), juce::Justification::left, false);
        g.drawFittedText (text, area, juce::Justification::left, 1);
    }
}

void FontCaches::lookDestroyed (const juce::LookAndFeel& look)
{
    if (&juce::LookAndFeel::getDefaultLookAndFeel() != &look)
        clear();
    else
        juce::Typeface::clearTypefaceCache();
}
