#pragma once

namespace kivsim
{
/** How the simulated audio devices run; shared by every device a manager creates. */
struct SimAudioOptions
{
    enum class Pacing
    {
        realTime, // a thread per device, one block per block duration
        manual    // blocks run only when pumped (SimAudioDevice::pumpBlock, SimAudioClock)
    };

    Pacing pacing = Pacing::realTime;

    /** How much faster than nominal each kind of device's clock runs (0.001: 0.1 % fast). */
    double captureClockDrift = 0.0;
    double playbackClockDrift = 0.0;

    /** The test-sine inputs. */
    double sineFrequency = 1000.0;
    float sineLevel = 0.5f;

    /** Samples each playback channel keeps, at most; later ones are not recorded. */
    int recordLimitSamples = 48000 * 30;
};
} // namespace kivsim
