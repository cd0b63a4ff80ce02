#pragma once

#include "sim/audio/SimAudioDevice.h"

#include <vector>

namespace kivsim
{
/** Runs manually paced devices together on one simulated time line: each device's
    blocks come at multiples of its block duration, and blocks of different devices
    run in the order of their times (ties in the order the devices were given). */
class SimAudioClock
{
public:
    explicit SimAudioClock (std::vector<SimAudioDevice*> devices);

    /** Moves the time line on by this many seconds, pumping every block that falls due. */
    void advance (double seconds);

    double getTime() const noexcept { return now; }

private:
    std::vector<SimAudioDevice*> devices;
    std::vector<double> nextBlockTime;
    double now = 0;
};
} // namespace kivsim
