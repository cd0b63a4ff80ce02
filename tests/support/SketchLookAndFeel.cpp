/*
 * Paints meters, faders, buttons and groups as flat shapes whose colours come from ids set in the
 * constructor. A bar meter takes two steps: prepareMeterImage paints the full scale once, and
 * drawModernMeter then copies the lit part of that picture and covers the rest. The other painters
 * work from their arguments and the colour table alone, so no drawing state is kept here between
 * calls.
 */
#include "tests/support/SketchLookAndFeel.h"

#include "ui/look/CustomColourIds.h"

namespace testsupport
{
using namespace CustomColourIds;

SketchLookAndFeel::SketchLookAndFeel()
{
    setColourIfUnset (backgroundColourId, juce::Colour (0xff151618));
    setColourIfUnset (panelBackgroundColourId, juce::Colour (0xff1b1c1e));
    setColourIfUnset (darkBackgroundColourId, juce::Colour (0xff0e0f11));
    setColourIfUnset (outlineColourId, juce::Colour (0xff2f3032));
    setColourIfUnset (secondaryTextColourId, juce::Colour (0xff6d6e70));
    setColourIfUnset (meterBackgroundColourId, juce::Colour (0xff09090c));
    setColourIfUnset (meterSegmentColourId, juce::Colour (0xff111113));
    setColourIfUnset (meterRedColourId, juce::Colour (0xfffa005a));
    setColourIfUnset (meterYellowColourId, juce::Colour (0xffffe500));
    setColourIfUnset (meterGreenColourId, juce::Colour (0xff1bc388));
    // The loop runs to numChannelColours and not to the array's length, so the table needs at
    // least that many entries. The ids are consecutive from channelColourBaseId.
    const juce::uint32 channelColours[] = { 0xffffffff, 0xff1dc288, 0xff068fd3, 0xfffa005a, 0xffffe500 };
    for (int n = 0; n < numChannelColours; ++n)
        setColourIfUnset (channelColourBaseId + n, juce::Colour (channelColours[n]));
    setColour (juce::ResizableWindow::backgroundColourId, juce::Colour (0xff151618));
}

void SketchLookAndFeel::drawChannelIndicatorColour (juce::Graphics& g, ChannelIndicatorColour&, const juce::ColourGradient& glow, juce::Colour colour, int width)
{
    // The glow goes first because it fills the whole clip and would otherwise cover the solid
    // strip along the top.
    g.setGradientFill (glow);
    g.fillAll();
    g.setColour (colour);
    g.fillRect (0, 0, width, getChannelIndicatorHeight());
}

void SketchLookAndFeel::drawMeterGroupBackground (juce::Graphics& g, juce::Component&, juce::Rectangle<int> area)
{
    g.setColour (findColour (meterBackgroundColourId));
    g.fillRect (area);
}

void SketchLookAndFeel::drawCombinedMeterClipIndicator (juce::Graphics& g, ModernCombinedMeterComponent&, juce::Rectangle<int> area, bool clipping)
{
    g.fillAll (findColour (meterBackgroundColourId));
    g.setColour (findColour (clipping ? meterRedColourId : meterSegmentColourId));
    g.fillRect (area);
}

void SketchLookAndFeel::prepareMeterImage (juce::Graphics& g, ModernMeterComponent& meter, juce::ColourGradient& peakGradient)
{
    const bool vertical = meter.getOrientation() == ModernMeterComponent::vertical;
    const auto length = vertical ? meter.getHeight() : meter.getWidth();
    const auto thickness = vertical ? meter.getWidth() : meter.getHeight();

    // Bands from the origin end: green to 60 %, yellow to 85 %, red above.
    const std::pair<float, int> bands[] = { { 0.6f, meterGreenColourId }, { 0.85f, meterYellowColourId }, { 1.0f, meterRedColourId } };
    // Each band starts where the last one ended, so rounding leaves neither gap nor overlap. With
    // a vertical length of 200 the ends are 120, 170 and 200: green fills y 80 to 200, yellow 30
    // to 80 and red 0 to 30.
    int from = 0;
    for (auto [upTo, colourId] : bands)
    {
        const auto to = juce::roundToInt (upTo * (float) length);
        g.setColour (findColour (colourId));
        if (vertical)
            g.fillRect (0, length - to, thickness, to - from);
        else
            g.fillRect (from, 0, to - from, thickness);
        from = to;
    }

    // Both stops have the same colour, so the peak line looks the same wherever it lies.
    peakGradient = juce::ColourGradient::vertical (juce::Colour (peakColour), 0.0f, juce::Colour (peakColour), 1.0f);
}

void SketchLookAndFeel::drawModernMeter (juce::Graphics& g, ModernMeterComponent& meter, juce::Image& image, int levelPixels, int peakPixels)
{
    const bool vertical = meter.getOrientation() == ModernMeterComponent::vertical;
    const auto w = meter.getWidth(), h = meter.getHeight();
    // A level of 250 on a bar 200 pixels long counts as 200, and a negative one as 0.
    levelPixels = juce::jlimit (0, vertical ? h : w, levelPixels);

    // The lit part from the prepared picture, the rest in the segment colour.
    auto unlit = meter.getLocalBounds();
    // removeFromBottom and removeFromLeft also shrink unlit, so the two parts together cover the
    // meter. At height 200 and level 120, lit is y 80 to 200 and unlit y 0 to 80.
    const auto lit = vertical ? unlit.removeFromBottom (levelPixels) : unlit.removeFromLeft (levelPixels);
    g.setColour (findColour (meterSegmentColourId));
    g.fillRect (image.isValid() ? unlit : meter.getLocalBounds());
    // Source and destination are the same rectangle, so a colour stays at its place on the scale
    // instead of stretching with the level.
    if (image.isValid() && ! lit.isEmpty())
        g.drawImage (image, lit.getX(), lit.getY(), lit.getWidth(), lit.getHeight(),
                     lit.getX(), lit.getY(), lit.getWidth(), lit.getHeight());

    // Only vertical meters show a peak. A peak of 150 at height 200 fills rows 50 and 51.
    if (vertical && peakPixels > 0)
    {
        g.setGradientFill (meter.getPeakGradient());
        g.fillRect (0, h - peakPixels, w, 2);
    }
}

void SketchLookAndFeel::drawHistoryMeter (juce::Graphics& g, const HistoryMeter::History& history, HistoryMeter& meter)
{
    const auto background = findColour (darkBackgroundColourId);
    g.fillAll (background);
    const auto w = meter.getWidth(), h = meter.getHeight();
    // The first entry lands at the right edge and later ones go left in every second column: 99,
    // 97, 95 at width 100.
    int x = w;
    for (auto& entry : history)
    {
        g.setColour (entry.colour);
        // Levels are proportions from 0 to 1; 0.25 at height 40 draws from y 30 down to 40.
        const auto top = (float) h * (1.0f - juce::jlimit (0.0f, 1.0f, entry.level));
        g.drawVerticalLine (x - 1, top, (float) h);
        x -= 2;
    }
}

void SketchLookAndFeel::drawSliderMeter (juce::Graphics& g, int x, int y, int width, int height, float levelDb, float startAngle, float endAngle, juce::Slider&)
{
    // The margin of 2 leaves room for the stroke, which reaches 1.5 pixels beyond the radius.
    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (2.0f);
    const auto radius = juce::jmin (area.getWidth(), area.getHeight()) * 0.5f;
    // Maps -66 dB to an empty arc and 0 dB to a full one, so -33 dB gives 0.5 and the arc ends
    // halfway between the two angles.
    const auto proportion = juce::jlimit (0.0f, 1.0f, (levelDb + 66.0f) / 66.0f);
    if (proportion <= 0.0f)
        return;

    juce::Path arc;
    arc.addCentredArc (area.getCentreX(), area.getCentreY(), radius, radius, 0.0f, startAngle,
                       startAngle + proportion * (endAngle - startAngle), true);
    g.setColour (findColour (meterGreenColourId));
    g.strokePath (arc, juce::PathStrokeType (3.0f));
}

void SketchLookAndFeel::drawIlluminatedButtonText (juce::Graphics& g, IlluminatedButton&, juce::Colour textColour, bool highlighted)
{
    // Sets only the context's colour for the drawing that follows; no text is drawn here.
    g.setColour (highlighted ? textColour.brighter() : textColour);
}

void SketchLookAndFeel::drawCustomScaledFader (juce::Graphics& g, int width, int height, CustomScaledFader&)
{
    g.fillAll (findColour (backgroundColourId));
    g.setColour (findColour (outlineColourId));
    // The track keeps 11 pixels free at both ends, and jmax stops its height going negative when
    // the fader is shorter than 22.
    g.fillRect (width / 2 - 3, 11, 7, juce::jmax (0, height - 22));

    // One notch per tenth of the travel.
    g.setColour (findColour (secondaryTextColourId));
    for (int i = 0; i <= 10; ++i)
    {
        // Uses the track's margins so that the notches line up with it: at height 122 the eleven
        // notches lie at 11, 21 and so on to 111.
        const auto ty = 11 + (int) ((float) (height - 22) * (float) i / 10.0f);
        g.drawHorizontalLine (ty, (float) width * 0.2f, (float) width * 0.35f);
    }
}

juce::Rectangle<int> SketchLookAndFeel::getChannelStripButtonArea (bool mono, juce::Rectangle<int> area)
{
    // The area is a copy, so cutting the strip from it leaves the caller's rectangle unchanged; a
    // shorter area gives only the height it has.
    return area.removeFromTop (mono ? 20 : 24);
}

void SketchLookAndFeel::drawModernToggleButton (juce::Graphics& g, ModernToggleButton&, juce::Colour colour, bool highlighted)
{
    g.fillAll (highlighted ? colour.brighter() : colour);
}

void SketchLookAndFeel::drawModernGroupComponent (bool fill, juce::Graphics& g, int width, int height, const juce::String& text,
                                                  const juce::Justification& position, ModernGroupComponent&)
{
    // Only the background depends on fill; the frame and title are drawn either way, after it so
    // that it cannot cover them.
    if (fill)
        g.fillAll (findColour (panelBackgroundColourId));
    g.setColour (findColour (outlineColourId));
    g.drawRect (0, 0, width, height);
    g.setColour (findColour (secondaryTextColourId));
    g.drawText (text, 4, 0, width - 8, 14, position);
}
} // namespace testsupport
