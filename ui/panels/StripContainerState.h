#pragma once

/** How a strip container's state follows the modes of its channels (mono 0, linked left 1,
    linked right 2, talkback 3). States: 0 two mono strips, 1 one stereo strip, 2 talkback and
    mono, 3 mono and talkback, 4 a single talkback channel, 5 a single channel that is not. */
struct StripContainerState
{
    /** The state for the channels' modes; partnerMode is ignored without a partner. */
    static int initial (int firstMode, bool hasPartner, int partnerMode);

    /** The state after one channel reports a new mode (previousMode: the last one it
        reported); -1 when the strips stay as they are. */
    static int afterModeChange (bool isFirst, bool hasPartner, int mode, int previousMode);
};
