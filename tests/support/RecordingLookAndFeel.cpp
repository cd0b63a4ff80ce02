/*
 * Records look-and-feel calls so that tests can check which drawing methods ran and with what
 * values. Each override appends an entry through record() and fills in the fields that suit it, so
 * the meaning of area, value, flag, first and second depends on the method's name. Tests then
 * query the entries with count() and last(). Apart from the rotary slider, the overrides draw
 * nothing themselves, and those that must return something give fixed or simple results.
 */
#include "tests/support/RecordingLookAndFeel.h"

namespace testsupport
{
int RecordingLookAndFeel::count (const juce::String& name) const
{
    int n = 0;
    for (auto& c : calls)
        n += c.name == name ? 1 : 0;
    return n;
}

const RecordingLookAndFeel::Call* RecordingLookAndFeel::last (const juce::String& name) const
{
    // Searches from the newest entry back. The pointer leads into the list itself, so read it
    // before more calls are recorded.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it)
        if (it->name == name)
            return &*it;
    return nullptr;
}

RecordingLookAndFeel::Call& RecordingLookAndFeel::record (const juce::String& name, juce::Component* component)
{
    Call call;
    call.name = name;
    call.component = component;
    calls.push_back (call);
    // Returns the stored entry, not the local one, so that callers can add their values to it.
    // They should do so before anything else is recorded.
    return calls.back();
}

void RecordingLookAndFeel::drawChannelIndicatorColour (juce::Graphics&, ChannelIndicatorColour&, const juce::ColourGradient&, juce::Colour, int width)
{
    // Only a width is passed in, so it is kept as an area at the origin with height 0.
    record ("drawChannelIndicatorColour").area = { width, 0 };
}

int RecordingLookAndFeel::getChannelIndicatorHeight()
{
    record ("getChannelIndicatorHeight");
    return 10;
}

void RecordingLookAndFeel::drawViewPortFadeOverlay (juce::Graphics&, const juce::ColourGradient&)
{
    record ("drawViewPortFadeOverlay");
}

void RecordingLookAndFeel::drawMeterGroupBackground (juce::Graphics&, juce::Component& group, juce::Rectangle<int> area)
{
    record ("drawMeterGroupBackground", &group).area = area;
}

void RecordingLookAndFeel::drawCombinedMeterClipIndicator (juce::Graphics&, ModernCombinedMeterComponent& meter, juce::Rectangle<int> area, bool clipping)
{
    auto& c = record ("drawCombinedMeterClipIndicator", &meter);
    c.area = area;
    c.flag = clipping;
}

void RecordingLookAndFeel::prepareMeterImage (juce::Graphics&, ModernMeterComponent& meter, juce::ColourGradient&)
{
    // No area is passed in, so the meter's own bounds at the time of the call are kept.
    record ("prepareMeterImage", &meter).area = meter.getLocalBounds();
}

void RecordingLookAndFeel::drawModernMeter (juce::Graphics&, ModernMeterComponent& meter, juce::Image&, int levelPixels, int peakPixels)
{
    auto& c = record ("drawModernMeter", &meter);
    c.first = levelPixels;
    c.second = peakPixels;
}

void RecordingLookAndFeel::drawHistoryMeter (juce::Graphics&, const HistoryMeter::History& history, HistoryMeter& meter)
{
    // Keeps just the number of history entries, not their contents.
    record ("drawHistoryMeter", &meter).value = (float) history.size();
}

void RecordingLookAndFeel::drawSliderMeter (juce::Graphics&, int x, int y, int width, int height, float levelDb, float, float, juce::Slider& slider)
{
    auto& c = record ("drawSliderMeter", &slider);
    c.area = { x, y, width, height };
    // Of the three levels passed in, only the first is kept.
    c.value = levelDb;
}

void RecordingLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                              float startAngle, float endAngle, juce::Slider& slider)
{
    auto& c = record ("drawRotarySlider", &slider);
    c.area = { x, y, width, height };
    c.value = position;
    // The entry is complete before the base class draws, so anything recorded during that drawing
    // comes after it and cannot upset the reference.
    CustomLookAndFeel::drawRotarySlider (g, x, y, width, height, position, startAngle, endAngle, slider);
}

void RecordingLookAndFeel::drawIlluminatedButtonText (juce::Graphics&, IlluminatedButton&, juce::Colour, bool highlighted)
{
    record ("drawIlluminatedButtonText").flag = highlighted;
}

void RecordingLookAndFeel::drawCustomScaledFader (juce::Graphics&, int width, int height, CustomScaledFader& fader)
{
    record ("drawCustomScaledFader", &fader).area = { width, height };
}

juce::Drawable* RecordingLookAndFeel::getChannelStripButtonDrawable()
{
    record ("getChannelStripButtonDrawable");
    return nullptr;
}

juce::Rectangle<int> RecordingLookAndFeel::getChannelStripButtonArea (bool mono, juce::Rectangle<int> area)
{
    auto& c = record ("getChannelStripButtonArea");
    // The area is stored before removeFromTop shrinks the local copy: for 60 x 100 the entry holds
    // 60 x 100 and the caller gets the top 60 x 20. An area lower than 20 is returned at its full
    // height.
    c.area = area;
    c.flag = mono;
    return area.removeFromTop (20);
}

void RecordingLookAndFeel::drawModernToggleButton (juce::Graphics&, ModernToggleButton&, juce::Colour, bool highlighted)
{
    record ("drawModernToggleButton").flag = highlighted;
}

void RecordingLookAndFeel::drawModernGroupComponent (bool fill, juce::Graphics&, int width, int height, const juce::String&,
                                                     const juce::Justification&, ModernGroupComponent&)
{
    auto& c = record ("drawModernGroupComponent");
    c.area = { width, height };
    c.flag = fill;
}
} // namespace testsupport
