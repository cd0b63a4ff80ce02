/*
 * Fits a single input channel into the mixer strip by placing its pan slider, fader, meters and
 * optional buttons. The slider becomes a child of the strip itself, the fader a child of the
 * group, so each is laid out in its own parent's coordinates.
 */
#include "ui/panels/MonoChannelComponent.h"

MonoChannelComponent::MonoChannelComponent (int mixIndex, bool inputControlsVisible, InputChannelModel& channel, bool showSoloMute)
    : MixerChannelStripComponent ("Mono Channel Component " + juce::String (channel.getInputIndex()),
                                  "Mono Channel Colour Indicator", mixIndex, inputControlsVisible, { &channel }, showSoloMute,
                                  "S", "M")
{
    auto& controls = getChannelControls (0);
    controls.getPanSlider().setName ("pan slider " + juce::String (channel.getInputIndex()));
    addAndMakeVisible (controls.getPanSlider());
    group.addAndMakeVisible (controls.getFader());
    // Resizing calls resized() at once, so the controls are added first.
    setSize (defaultWidth, defaultHeight);
}

void MonoChannelComponent::layOutPanBand (juce::Rectangle<int> band)
{
    getChannelControls (0).getPanSlider().setBounds (knobSquare (band, band.getHeight()));
}

void MonoChannelComponent::layOutFaderGroup (ResizableComponentGroup& faderGroup)
{
    auto area = faderGroup.getLocalBounds();
    const int w = area.getWidth();
    // For a width of 80 the fader takes 49 pixels, from 31 to 80. The meter column is 27 wide at x
    // 4 and loses 3 on the left, so it ends at 31.
    getChannelControls (0).getFader().setBounds (area.removeFromRight (juce::jmin (w, (int) (w * 0.62))));

    const int p = juce::jmin (w, (int) (w * 0.45));
    auto column = juce::Rectangle<int> (0, 0, p, area.getHeight()).withSizeKeepingCentre ((int) (p * 0.75), area.getHeight());
    column.removeFromLeft (juce::jmin (column.getWidth(), 3));
    meters.setBounds (column);
}

void MonoChannelComponent::layOutOptionalRow (juce::Rectangle<int> row)
{
    auto& controls = getChannelControls (0);
    // Without a polarity button the gain boost button gets the full row.
    if (getChannel (0).hasPolarity())
        controls.getPolarityButton().setBounds (row.removeFromRight (juce::jmin (row.getWidth(), 50)));
    if (getChannel (0).hasGainBoost())
        controls.getGainBoostButton().setBounds (row);
}
