// The capture-and-replay path on real-time simulated devices whose clocks drift apart,
// with rate changes and a close and reopen while the audio threads run. Built and run
// under ThreadSanitizer as well.

#include "tests/modules/AudioPathFixture.h"
#include "tests/modules/SignalChecks.h"
#include "tests/support/MessageLoop.h"

namespace
{
class AudioPathThreaded : public AudioPathFixture
{
protected:
    AudioPathThreaded()
    {
        options->pacing = kivsim::SimAudioOptions::Pacing::realTime;
        options->captureClockDrift = 0.0005;
        options->playbackClockDrift = -0.0003;
    }

    /** Waits until the channel has recorded this many more samples. */
    std::vector<float> recordFor (int channel, size_t samples)
    {
        auto* device = playbackDevice();
        if (device == nullptr)
            return {};

        device->clearRecordings();
        testsupport::runMessageLoopUntil ([&] { return device->getRecordedLength (channel) >= samples; }, 20000);
        return device->getRecording (channel);
    }

    /** The sine reached the channel: its frequency, a sound level, and no other channel. */
    void expectSineOn (int channel, double rate)
    {
        const auto recording = recordFor (channel, (size_t) (1.5 * rate));
        const auto steady = audiotest::from (recording, 0.5, rate);
        ASSERT_GT (steady.size(), (size_t) (rate / 2));

        // Two free-running clocks make the small FIFO miss or drop a block now and then
        // (more often the more the threads are late, as under a sanitizer); the wave in
        // between keeps its frequency, and it is there most of the time.
        EXPECT_NEAR (audiotest::medianPeriodFrequency (steady, rate), 1000.0, 1.0);
        EXPECT_GT (audiotest::shareAtLevel (steady, (size_t) rate / 100, 0.3), 0.6);

        for (int other : { 0, 9 })
        {
            if (other == channel)
                continue;
            EXPECT_TRUE (audiotest::allZero (playbackDevice()->getRecording (other))) << "channel " << other;
        }
    }
};

TEST_F (AudioPathThreaded, SineReachesItsChannelThroughRateChangesAndAReopen)
{
    plugInterface ("kiv16", 48000, 256);
    ASSERT_EQ (open (6), juce::String());
    expectSineOn (6, 48000);

    // The capture side changes its rate while the playback side reads.
    auto& capture = path->getCaptureDeviceManager();
    auto setup = capture.getAudioDeviceSetup();
    setup.sampleRate = 96000;
    setup.bufferSize = 128;
    ASSERT_EQ (capture.setAudioDeviceSetup (setup, true), juce::String());
    expectSineOn (6, 48000);

    // The interface's rate changes with the path closed, as around a sample-rate change.
    path->close();
    setInterfaceRate (44100);
    ASSERT_EQ (open (6, 48000, 512), juce::String());
    expectSineOn (6, 44100);

    // And while it plays: the driver restarts the playback device at the new rate.
    setInterfaceRate (48000);
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return path->getOutputSampleRate() == 48000; }));
    expectSineOn (6, 48000);

    path->close();
    EXPECT_FALSE (path->isPlaying());
}
} // namespace
