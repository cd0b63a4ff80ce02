#pragma once

#include <juce_core/juce_core.h>

/** One row of a model's channel layout; the row's position in the layout is the mixer
    input or output number used everywhere else. */
struct ChannelLayoutEntry
{
    enum Type
    {
        mixerInput = 0,
        mixerOutput = 1
    };

    enum Group
    {
        analogueInput = 0,
        digitalInput = 1,
        playbackInput = 2,
        mainMix = 4,
        cueMix = 5,
        artistMix = 6,
        loopBackMix = 7
    };

    int type = mixerInput;
    int group = analogueInput;
    int index = 0;               // position within the group
    juce::String name;
    juce::String pairName;       // name of the stereo pair the channel belongs to
    bool linkable = false;       // may be stereo-linked with its partner
    bool preampControls = false; // offers the gain-boost switch when the unit has it
};
