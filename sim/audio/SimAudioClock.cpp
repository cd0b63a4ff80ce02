/*
 * Steps devices along one time line by pumping whichever has the earliest due block, until none is
 * due by the end of the span.
 */
#include "sim/audio/SimAudioClock.h"

namespace kivsim
{
SimAudioClock::SimAudioClock (std::vector<SimAudioDevice*> d)
    : devices (std::move (d))
{
    for (auto* device : devices)
        nextBlockTime.push_back (device->getBlockDuration());
}

void SimAudioClock::advance (double seconds)
{
    const double end = now + seconds;

    for (;;)
    {
        size_t due = devices.size();

        // A block due exactly at end still runs. A block duration of 0 is skipped, because its due
        // time would never move on.
        for (size_t i = 0; i < devices.size(); ++i)
            if (devices[i]->getBlockDuration() > 0 && nextBlockTime[i] <= end
                && (due == devices.size() || nextBlockTime[i] < nextBlockTime[due]))
                due = i;

        if (due == devices.size())
            break;

        now = nextBlockTime[due];
        devices[due]->pumpBlock();
        nextBlockTime[due] += devices[due]->getBlockDuration();
    }

    now = end;
}
} // namespace kivsim
