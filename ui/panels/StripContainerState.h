#pragma once

class InputChannelModel;

/** How a strip container's state follows the modes of its channels (mono 0, linked left 1,
    linked right 2, talkback 3). States: 0 two mono strips, 1 one stereo strip, 2 talkback and
    mono, 3 mono and talkback, 4 a single talkback channel, 5 a single channel that is not.
    It remembers the mode each channel last reported. */
class StripContainerState
{
public:
    StripContainerState (const InputChannelModel& first, const InputChannelModel* partner);

    /** The state for the channels' modes now. */
    int initial() const;

    /** The state after a channel of the container reports a mode; -1 when the strips stay as
        they are (a repeat, the replay on registering, or the partner's half of a link). */
    int modeReported (const InputChannelModel& channel, int mode);

private:
    const InputChannelModel& first;
    const InputChannelModel* partner;
    int lastFirstMode, lastPartnerMode;
};
