/*
 * Sets up an illuminated button that keeps its name as text but flags that text to be ignored by
 * the painter, with a path as icon instead.
 */
#include "ui/widgets/ModernPolarityButton.h"

#include "ui/look/PainterProperties.h"

ModernPolarityButton::ModernPolarityButton (const juce::String& name)
    : IlluminatedButton (name, juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight
                                   | juce::Button::ConnectedOnTop | juce::Button::ConnectedOnBottom)
{
    setButtonText (name);
    getProperties().set (PainterProperties::ignoreText, true);
    setIconPath (makePolarityGlyph(), false);
}

juce::Path ModernPolarityButton::makePolarityGlyph()
{
    juce::Path glyph;
    glyph.addEllipse (0.3f, 0.3f, 0.4f, 0.4f);
    // Joins opposite corners of the circle's bounding box, so both ends stick out.
    glyph.startNewSubPath (0.3f, 0.7f);
    glyph.lineTo (0.7f, 0.3f);
    return glyph;
}
