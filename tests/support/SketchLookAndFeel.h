#pragma once

#include "ui/look/CustomLookAndFeel.h"

namespace testsupport
{
/** A plain look for tests and the gallery until the real looks exist: every painter draws
    flat bands in the look's own colours, so drawings can be checked by a few pixels. Meters:
    green up to 60 % of the scale, yellow up to 85 %, red above; the part above the level in
    the segment colour; the peak a two-pixel line in white. */
class SketchLookAndFeel : public CustomLookAndFeel
{
public:
    static constexpr juce::uint32 peakColour = 0xffffffff;

    SketchLookAndFeel();

    void drawChannelIndicatorColour (juce::Graphics&, ChannelIndicatorColour&, const juce::ColourGradient& glow, juce::Colour, int width) override;
    int getChannelIndicatorHeight() override { return 10; }
    void drawMeterGroupBackground (juce::Graphics&, juce::Component& group, juce::Rectangle<int> area) override;
    void drawCombinedMeterClipIndicator (juce::Graphics&, ModernCombinedMeterComponent& meter, juce::Rectangle<int> area, bool clipping) override;
    void prepareMeterImage (juce::Graphics&, ModernMeterComponent& meter, juce::ColourGradient& peakGradient) override;
    void drawModernMeter (juce::Graphics&, ModernMeterComponent& meter, juce::Image& image, int levelPixels, int peakPixels) override;
    void drawHistoryMeter (juce::Graphics&, const HistoryMeter::History& history, HistoryMeter& meter) override;
    void drawSliderMeter (juce::Graphics&, int x, int y, int width, int height, float levelDb, float startAngle, float endAngle, juce::Slider&) override;
    void drawIlluminatedButtonText (juce::Graphics&, IlluminatedButton&, juce::Colour textColour, bool highlighted) override;
    void drawCustomScaledFader (juce::Graphics&, int width, int height, CustomScaledFader& fader) override;
    juce::Drawable* getChannelStripButtonDrawable() override { return nullptr; }
    juce::Rectangle<int> getChannelStripButtonArea (bool mono, juce::Rectangle<int> area) override;
    void drawModernToggleButton (juce::Graphics&, ModernToggleButton&, juce::Colour colour, bool highlighted) override;
    void drawModernGroupComponent (bool fill, juce::Graphics&, int width, int height, const juce::String& text,
                                   const juce::Justification& position, ModernGroupComponent&) override;
};
} // namespace testsupport
