/*
 * Arranges the strip of two linked channels on top of the common mixer strip, with controls 0 for
 * the left channel and 1 for the right. The constructor adds both pan knobs and the right fader,
 * and the overrides place them with the meters and optional buttons.
 */
#include "ui/panels/StereoChannelComponent.h"

StereoChannelComponent::StereoChannelComponent (int mixIndex, bool inputControlsVisible, InputChannelModel& left,
                                                InputChannelModel& right, bool showSoloMute)
    : MixerChannelStripComponent ("Stereo Channel Component", "Stereo Channel Colour Indicator", mixIndex,
                                  inputControlsVisible, { &left, &right }, showSoloMute, "SOLO", "MUTE")
{
    addAndMakeVisible (getChannelControls (0).getPanSlider());
    addAndMakeVisible (getChannelControls (1).getPanSlider());
    group.addAndMakeVisible (getChannelControls (1).getFader());
    // Comes last so that the resize it triggers finds the children already added.
    setSize (defaultWidth, defaultHeight);
}

void StereoChannelComponent::layOutPanBand (juce::Rectangle<int> band)
{
    // With an odd width the right half gets the spare pixel: 101 splits into 50 and 51.
    auto leftHalf = band.removeFromLeft (band.getWidth() / 2);
    getChannelControls (0).getPanSlider().setBounds (knobSquare (leftHalf, panBandHeight));
    getChannelControls (1).getPanSlider().setBounds (knobSquare (band, panBandHeight));
}

void StereoChannelComponent::layOutFaderGroup (ResizableComponentGroup& faderGroup)
{
    auto area = faderGroup.getLocalBounds();
    const int w = area.getWidth();
    // A group 100 wide gives the fader the right 50; a 12 pixel gap leaves 38, and the meters take
    // 65 percent of that, 24 after truncation, centred.
    getChannelControls (1).getFader().setBounds (area.removeFromRight (juce::jmin (w, w / 2)));

    area.removeFromLeft (juce::jmin (area.getWidth(), 12));
    meters.setBounds (area.withSizeKeepingCentre ((int) (area.getWidth() * 0.65), area.getHeight()));
}

void StereoChannelComponent::layOutOptionalRow (juce::Rectangle<int> row)
{
    auto& left = getChannelControls (0);
    auto& right = getChannelControls (1);

    // From the left: the left channel's gain boost then polarity, or polarity alone.
    if (getChannel (0).hasGainBoost())
        left.getGainBoostButton().setBounds (row.removeFromLeft (50));
    if (getChannel (0).hasPolarity())
        left.getPolarityButton().setBounds (row.removeFromLeft (50));

    // From the right: the right channel's polarity outermost, then its gain boost.
    if (getChannel (1).hasPolarity())
        right.getPolarityButton().setBounds (row.removeFromRight (50));
    if (getChannel (1).hasGainBoost())
        right.getGainBoostButton().setBounds (row.removeFromRight (50));
}
