/*
 * Narrows the shared mixer strip to one input channel: the constructor adds that channel's pan
 * slider and fader, and three overridden hooks position its controls in the areas handed to them.
 */
#pragma once

#include "ui/panels/MixerChannelStripComponent.h"

/** The strip of one input channel, 100 by 640. */
class MonoChannelComponent : public MixerChannelStripComponent
{
public:
    static constexpr int defaultWidth = 100, defaultHeight = 640;

    MonoChannelComponent (int mixIndex, bool inputControlsVisible, InputChannelModel& channel, bool showSoloMute);

protected:
    void layOutPanBand (juce::Rectangle<int> band) override;
    void layOutFaderGroup (ResizableComponentGroup& faderGroup) override;
    void layOutOptionalRow (juce::Rectangle<int> row) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MonoChannelComponent)
};
