/*
 * Lets a test check which painters ran and with what arguments, instead of looking at pixels.
 * Calls gather in one public vector, which count() and last() query by painter name and clear()
 * empties between steps. The private record() hands back a Call by reference so that an override
 * can fill in the arguments its painter has. One Call type serves painters with different
 * arguments, so fields that do not apply keep their defaults.
 */
#pragma once

#include "ui/look/CustomLookAndFeel.h"

#include <vector>

namespace testsupport
{
/** A look that draws nothing and records every painter call with its main arguments. */
class RecordingLookAndFeel : public CustomLookAndFeel
{
public:
    struct Call
    {
        juce::String name;
        // Not owned, and null unless a component was passed to record(). Once the component may
        // have been deleted, only compare the address.
        juce::Component* component = nullptr;
        juce::Rectangle<int> area;   // the area argument, or width and height
        float value = 0.0f;          // a level in dB, or a history length
        int first = 0, second = 0;   // level and peak pixels
        bool flag = false;           // clipping, fill
    };

    std::vector<Call> calls;

    int count (const juce::String& name) const;
    const Call* last (const juce::String& name) const;
    // Ends the life of every Call, so a pointer or reference into the vector must not be used
    // afterwards.
    void clear() { calls.clear(); }

    void drawChannelIndicatorColour (juce::Graphics&, ChannelIndicatorColour&, const juce::ColourGradient&, juce::Colour, int width) override;
    int getChannelIndicatorHeight() override;
    void drawViewPortFadeOverlay (juce::Graphics&, const juce::ColourGradient&) override;
    void drawMeterGroupBackground (juce::Graphics&, juce::Component& group, juce::Rectangle<int> area) override;
    void drawCombinedMeterClipIndicator (juce::Graphics&, ModernCombinedMeterComponent& meter, juce::Rectangle<int> area, bool clipping) override;
    void prepareMeterImage (juce::Graphics&, ModernMeterComponent& meter, juce::ColourGradient&) override;
    void drawModernMeter (juce::Graphics&, ModernMeterComponent& meter, juce::Image&, int levelPixels, int peakPixels) override;
    void drawHistoryMeter (juce::Graphics&, const HistoryMeter::History& history, HistoryMeter& meter) override;
    void drawSliderMeter (juce::Graphics&, int x, int y, int width, int height, float levelDb, float, float, juce::Slider& slider) override;
    /** Recorded, then drawn as the framework draws it. */
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float position, float startAngle,
                           float endAngle, juce::Slider& slider) override;
    void drawIlluminatedButtonText (juce::Graphics&, IlluminatedButton&, juce::Colour, bool highlighted) override;
    void drawCustomScaledFader (juce::Graphics&, int width, int height, CustomScaledFader& fader) override;
    juce::Drawable* getChannelStripButtonDrawable() override;
    juce::Rectangle<int> getChannelStripButtonArea (bool mono, juce::Rectangle<int> area) override;
    void drawModernToggleButton (juce::Graphics&, ModernToggleButton&, juce::Colour, bool highlighted) override;
    void drawModernGroupComponent (bool fill, juce::Graphics&, int width, int height, const juce::String&,
                                   const juce::Justification&, ModernGroupComponent&) override;

private:
    // The component is optional because some painters, such as drawViewPortFadeOverlay, receive
    // none. Fill in the returned reference before recording again, since a growing vector moves
    // its elements.
    Call& record (const juce::String& name, juce::Component* component = nullptr);
};
} // namespace testsupport
