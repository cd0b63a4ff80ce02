#pragma once

#include "tests/support/SketchLookAndFeel.h"

#include <memory>

namespace kittests
{
/** The sketch look that also remembers what the painters of the buttons, labels and
    indicators were handed, and has a strip-button picture (a filled green square). */
class KitTestLook : public testsupport::SketchLookAndFeel
{
public:
    static constexpr juce::uint32 stripButtonColour = 0xff00ff00;

    KitTestLook();

    juce::Colour lastIndicatorColour, lastIlluminatedTextColour, lastToggleColour;
    juce::String lastGroupText;
    int lastGroupJustification = 0;
    bool lastGroupFill = false;
    int fadeOverlayCalls = 0;
    int illuminatedTextCalls = 0;

    void drawChannelIndicatorColour (juce::Graphics&, ChannelIndicatorColour&, const juce::ColourGradient&, juce::Colour, int width) override;
    void drawViewPortFadeOverlay (juce::Graphics&, const juce::ColourGradient& fade) override;
    void drawIlluminatedButtonText (juce::Graphics&, IlluminatedButton&, juce::Colour textColour, bool highlighted) override;
    juce::Drawable* getChannelStripButtonDrawable() override { return stripButton.get(); }
    void drawModernToggleButton (juce::Graphics&, ModernToggleButton&, juce::Colour colour, bool highlighted) override;
    void drawModernGroupComponent (bool fill, juce::Graphics&, int width, int height, const juce::String& text,
                                   const juce::Justification& position, ModernGroupComponent&) override;

private:
    std::unique_ptr<juce::Drawable> stripButton;
};

/** The colour of one pixel of the component's snapshot. */
inline juce::Colour pixelAt (juce::Component& c, int x, int y)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f).getPixelAt (x, y);
}
} // namespace kittests
