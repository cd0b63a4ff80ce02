#pragma once

#include "ui/widgets/IlluminatedButton.h"

/** The polarity (phase invert) button: an illuminated button that draws the polarity glyph,
    a circle crossed by a slash, in place of its text. */
class ModernPolarityButton : public IlluminatedButton
{
public:
    explicit ModernPolarityButton (const juce::String& name);

    /** The glyph in unit coordinates. */
    static juce::Path makePolarityGlyph();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernPolarityButton)
};
