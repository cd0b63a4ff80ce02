#include "tests/ui/widgets/KitTestLook.h"

namespace kittests
{
KitTestLook::KitTestLook()
{
    for (int i = 0; i < 5; ++i)
        setColourIfUnset (0x2000201 + i, juce::Colour (0xff000000 | (juce::uint32) (0x30 * (i + 1)) << 16));

    auto square = std::make_unique<juce::DrawableRectangle>();
    square->setRectangle (juce::Parallelogram<float> (juce::Rectangle<float> (0.0f, 0.0f, 10.0f, 10.0f)));
    square->setFill (juce::FillType (juce::Colour (stripButtonColour)));
    stripButton = std::move (square);
}

void KitTestLook::drawChannelIndicatorColour (juce::Graphics& g, ChannelIndicatorColour&, const juce::ColourGradient&,
                                              juce::Colour colour, int)
{
    lastIndicatorColour = colour;
    g.fillAll (colour);
}

void KitTestLook::drawViewPortFadeOverlay (juce::Graphics& g, const juce::ColourGradient& fade)
{
    ++fadeOverlayCalls;
    lastFade = fade;
    g.setGradientFill (fade);
    g.fillAll();
}

void KitTestLook::drawIlluminatedButtonText (juce::Graphics&, IlluminatedButton&, juce::Colour textColour, bool)
{
    ++illuminatedTextCalls;
    lastIlluminatedTextColour = textColour;
}

juce::Rectangle<int> KitTestLook::getChannelStripButtonArea (bool mono, juce::Rectangle<int> area)
{
    return area.withHeight (20).reduced (mono ? 2 : 0, 0);
}

void KitTestLook::drawModernToggleButton (juce::Graphics& g, ModernToggleButton&, juce::Colour colour, bool)
{
    lastToggleColour = colour;
    g.fillAll (colour);
}

void KitTestLook::drawModernGroupComponent (bool fill, juce::Graphics& g, int, int, const juce::String& text,
                                            const juce::Justification& position, ModernGroupComponent&)
{
    lastGroupFill = fill;
    lastGroupText = text;
    lastGroupJustification = position.getFlags();
    if (fill)
        g.fillAll (juce::Colours::darkgrey);
}
} // namespace kittests
