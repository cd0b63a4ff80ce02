/*
 * Records what widgets hand to their look when they paint, then mostly forwards to
 * SketchLookAndFeel so the drawing still happens. Tests trigger a paint, usually through a
 * snapshot, and then read the recorded fields. Each paint overwrites the last values, while the
 * counters keep adding up for the life of the look.
 */
#include "tests/ui/widgets/KitTestLook.h"

namespace kittests
{
KitTestLook::KitTestLook()
{
    // Kept as a DrawableRectangle until its shape and fill are set, since the member it moves into
    // is a plain Drawable pointer. The look owns it and lends out a raw pointer.
    auto square = std::make_unique<juce::DrawableRectangle>();
    square->setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 10.0f, 10.0f)));
    square->setFill (juce::FillType (juce::Colour (stripButtonColour)));
    stripButton = std::move (square);
}

void KitTestLook::drawChannelIndicatorColour (juce::Graphics& g, ChannelIndicatorColour& indicator, const juce::ColourGradient& glow,
                                              juce::Colour colour, int width)
{
    lastIndicatorColour = colour;
    SketchLookAndFeel::drawChannelIndicatorColour (g, indicator, glow, colour, width);
}

// Unlike the other overrides this one paints by itself, filling the whole clip area with the
// gradient it was given.
void KitTestLook::drawViewPortFadeOverlay (juce::Graphics& g, const juce::ColourGradient& fade)
{
    ++fadeOverlayCalls;
    g.setGradientFill (fade);
    g.fillAll();
}

void KitTestLook::drawIlluminatedButtonText (juce::Graphics& g, IlluminatedButton& button, juce::Colour textColour, bool highlighted)
{
    ++illuminatedTextCalls;
    lastIlluminatedTextColour = textColour;
    SketchLookAndFeel::drawIlluminatedButtonText (g, button, textColour, highlighted);
}

void KitTestLook::drawModernToggleButton (juce::Graphics& g, ModernToggleButton& button, juce::Colour colour, bool highlighted)
{
    lastToggleColour = colour;
    SketchLookAndFeel::drawModernToggleButton (g, button, colour, highlighted);
}

void KitTestLook::drawModernGroupComponent (bool fill, juce::Graphics& g, int width, int height, const juce::String& text,
                                            const juce::Justification& position, ModernGroupComponent& group)
{
    lastGroupFill = fill;
    lastGroupText = text;
    // Stored as plain flags so that tests can compare them with a juce::Justification constant.
    lastGroupJustification = position.getFlags();
    SketchLookAndFeel::drawModernGroupComponent (fill, g, width, height, text, position, group);
}
} // namespace kittests
