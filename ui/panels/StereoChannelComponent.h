#pragma once

#include "ui/panels/MixerChannelStripComponent.h"

/** The strip of a linked input pair, 200 by 640: two pan knobs, the right channel's fader
    (the pair's gains follow each other), two meters. */
class StereoChannelComponent : public MixerChannelStripComponent
{
public:
    static constexpr int defaultWidth = 200, defaultHeight = 640;

    StereoChannelComponent (int mixIndex, bool inputControlsVisible, InputChannelModel& left, InputChannelModel& right,
                            bool showSoloMute);

protected:
    void layOutPanBand (juce::Rectangle<int> band) override;
    void layOutFaderGroup (ResizableComponentGroup& faderGroup) override;
    void layOutOptionalRow (juce::Rectangle<int> row) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StereoChannelComponent)
};
