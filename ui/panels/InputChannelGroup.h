#pragma once

#include <functional>

class InputChannelModel;
class MixerModel;

/** The input channels of one channel-layout group, as the window contents give them strips:
    a linkable channel comes with the next channel as its partner and takes two places of the
    group's index, any other channel comes alone and takes one. */
struct InputChannelGroup
{
    using Visitor = std::function<void (InputChannelModel& channel, InputChannelModel* partner, int index)>;

    /** Calls visit for each channel of the group in the mixer's order; nothing without a mixer. */
    static void forEach (const MixerModel* mixer, int group, const Visitor& visit);
};
