// The capture FIFO on its own: capacity, starving and overrunning, channel handling.

#include "modules/utility/CaptureAudioSource.h"
#include "sim/audio/SimCaptureDevice.h"

#include <gtest/gtest.h>

#include <numeric>

namespace
{
using utility::CaptureAudioSource;

/** A capture device with the given inputs and block size, opened and not started. */
struct OpenedCaptureDevice
{
    // The device is opened but never started, so the tests make the audio callbacks themselves and
    // decide their order. Bits 0 to inputs - 1 select the channels.
    explicit OpenedCaptureDevice (int blockSize, int inputs = 2)
        : device ("Test Sine", kivsim::SimCaptureDevice::Signal::sine, nullptr)
    {
        juce::BigInteger channels;
        channels.setRange (0, inputs, true);
        EXPECT_EQ (device.open (channels, {}, 44100, blockSize), juce::String());
    }

    kivsim::SimCaptureDevice device;
};

/** Writes a block whose samples count on from next (the same on every channel). */
void writeRamp (CaptureAudioSource& source, int numSamples, float& next, int channels = 2)
{
    // next is taken by reference and goes up once per sample, not per channel, so successive
    // blocks form one unbroken ramp. The small whole numbers are exact in a float, which lets the
    // tests compare with ==.
    juce::AudioBuffer<float> block (channels, numSamples);
    for (int i = 0; i < numSamples; ++i, next += 1)
        for (int ch = 0; ch < channels; ++ch)
            block.setSample (ch, i, next);

    source.audioDeviceIOCallbackWithContext (block.getArrayOfReadPointers(), channels, nullptr, 0, numSamples, {});
}

/** Reads n samples into a block of the given channels that starts out full of garbage. */
juce::AudioBuffer<float> read (CaptureAudioSource& source, int numSamples, int channels = 2)
{
    // The 123 filling shows up any channel the source leaves untouched: silence has to be written
    // by the source, it is not there beforehand.
    juce::AudioBuffer<float> block (channels, numSamples);
    for (int ch = 0; ch < channels; ++ch)
        juce::FloatVectorOperations::fill (block.getWritePointer (ch), 123.0f, numSamples);

    source.getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, numSamples));
    return block;
}

std::vector<float> samplesOf (const juce::AudioBuffer<float>& block, int channel)
{
    return std::vector<float> (block.getReadPointer (channel), block.getReadPointer (channel) + block.getNumSamples());
}

std::vector<float> ramp (float first, int count)
{
    std::vector<float> values ((size_t) count);
    std::iota (values.begin(), values.end(), first);
    return values;
}

// The expected capacities are whole multiples of the capture block: 1536 is 3 * 512, 2560 is 5 *
// 512 and 3072 is 3 * 1024. Raising the playback block from 100 to 1000 leaves 1536 as it is,
// while 2000 needs more.
struct CapacityCase
{
    int captureBlock, playbackBlock, capacity;
};

class CaptureCapacity : public ::testing::TestWithParam<CapacityCase>
{
};

TEST_P (CaptureCapacity, FollowsBothBlockSizesAndTakesEffectAtTheNextStart)
{
    const auto c = GetParam();
    OpenedCaptureDevice capture (c.captureBlock);
    CaptureAudioSource source;

    source.audioDeviceAboutToStart (&capture.device);
    source.prepareToPlay (c.playbackBlock, 48000);
    // The new capacity is reported as soon as both block sizes are known, but the FIFO's own size
    // is checked only after a stop and a start, when it is applied.
    EXPECT_EQ (source.getCapacity(), c.capacity);

    source.audioDeviceStopped();
    source.audioDeviceAboutToStart (&capture.device);
    EXPECT_EQ (source.getFifoSize(), c.capacity);
}

INSTANTIATE_TEST_SUITE_P (Blocks, CaptureCapacity,
                          ::testing::Values (CapacityCase { 512, 100, 1536 },
                                             CapacityCase { 512, 1000, 1536 },
                                             CapacityCase { 512, 2000, 2560 },
                                             CapacityCase { 1024, 256, 3072 }),
                          [] (const auto& test)
                          {
                              // Test names may hold only letters, digits and underscores, and must
                              // differ: the first case becomes capture512_playback100.
                              return "capture" + std::to_string (test.param.captureBlock) + "_playback"
                                     + std::to_string (test.param.playbackBlock);
                          });

TEST (CaptureAudioSource, PreparedBeforeTheFirstStartSizesTheFifoWhenTheCaptureStarts)
{
    CaptureAudioSource source;
    source.prepareToPlay (2000, 48000); // no capture block size yet
    EXPECT_EQ (source.getCapacity(), CaptureAudioSource::initialCapacity);

    OpenedCaptureDevice capture (512);
    source.audioDeviceAboutToStart (&capture.device);
    // The playback block from the earlier prepareToPlay() is remembered, so this order ends at the
    // same 2560 as the 512 and 2000 case above.
    EXPECT_EQ (source.getFifoSize(), 2560);
}

TEST (CaptureAudioSource, StarvedReaderGetsSilenceAndLeavesTheSamplesForLater)
{
    OpenedCaptureDevice capture (512);
    CaptureAudioSource source;
    source.audioDeviceAboutToStart (&capture.device);

    // Starting at 1 keeps real samples distinct from the zeros of silence.
    float next = 1;
    writeRamp (source, 100, next);

    // 100 samples cannot fill a request for 256, so the whole block is silent rather than 100
    // samples followed by zeros, and the 100 stay queued.
    const auto starved = read (source, 256);
    EXPECT_EQ (samplesOf (starved, 0), std::vector<float> (256, 0.0f));
    EXPECT_EQ (samplesOf (starved, 1), std::vector<float> (256, 0.0f));
    EXPECT_EQ (source.getNumReady(), 100);

    writeRamp (source, 200, next);
    // With 100 + 200 = 300 queued the request is met, starting from the very first sample written.
    EXPECT_EQ (samplesOf (read (source, 256), 0), ramp (1, 256));
}

TEST (CaptureAudioSource, WriterRunningAheadDropsTheOldestSamples)
{
    OpenedCaptureDevice capture (512);
    CaptureAudioSource source;
    source.audioDeviceAboutToStart (&capture.device); // FIFO of 2048: 2047 usable

    float next = 0;
    for (int block = 0; block < 6; ++block)
        writeRamp (source, 512, next);

    // Each write into a FIFO without room for it dropped the 512 oldest samples.
    const int ready = source.getNumReady();
    // Three writes fill 1536, leaving room for 511. The fourth, fifth and sixth each drop 512 and
    // add 512, so the count stays at 1536. next is then 3072, and the oldest sample left is 3072 -
    // 1536 = 1536.
    EXPECT_EQ (ready, 1536);
    EXPECT_EQ (samplesOf (read (source, ready), 1), ramp (next - (float) ready, ready));
}

TEST (CaptureAudioSource, KeepsTheOrderAcrossTheRingsWrap)
{
    OpenedCaptureDevice capture (512);
    CaptureAudioSource source;
    source.audioDeviceAboutToStart (&capture.device);

    float next = 0, expected = 0;
    // Each round leaves 23 samples behind, so the fill peaks at 39 * 23 + 300 = 1197 and nothing
    // is dropped. The 12000 samples written pass the end of the 2048-sample ring several times,
    // and as 300 does not divide 2048, blocks get split there.
    for (int round = 0; round < 40; ++round)
    {
        writeRamp (source, 300, next);
        const auto block = read (source, 277);
        ASSERT_EQ (samplesOf (block, 0), ramp (expected, 277)) << "round " << round;
        expected += 277;
    }
}

TEST (CaptureAudioSource, ClearsChannelsItDoesNotCapture)
{
    OpenedCaptureDevice capture (512, 1);
    CaptureAudioSource source;
    source.audioDeviceAboutToStart (&capture.device);
    EXPECT_EQ (source.getNumInputs(), 1);

    float next = 1;
    writeRamp (source, 512, next, 1);

    // The reader asks for two channels though one was captured; the second must come back as
    // zeros, not as the filling or a copy of the first.
    const auto block = read (source, 256, 2);
    EXPECT_EQ (samplesOf (block, 0), ramp (1, 256));
    EXPECT_EQ (samplesOf (block, 1), std::vector<float> (256, 0.0f));
}

TEST (CaptureAudioSource, ReportsTheCaptureRateAtEveryStart)
{
    OpenedCaptureDevice capture (512);
    CaptureAudioSource source;
    std::vector<double> rates;
    source.setRateCallback ([&] (double rate) { rates.push_back (rate); });

    source.audioDeviceAboutToStart (&capture.device);
    juce::BigInteger inputs;
    inputs.setRange (0, 2, true);
    // The device is reopened at another rate and started again with no stop in between; the second
    // start must still report.
    ASSERT_EQ (capture.device.open (inputs, {}, 96000, 512), juce::String());
    source.audioDeviceAboutToStart (&capture.device);

    // The extra parentheses keep the macro from splitting its argument at the comma inside the
    // braces.
    EXPECT_EQ (rates, (std::vector<double> { 44100, 96000 }));
    EXPECT_TRUE (source.isRunning());
    source.audioDeviceStopped();
    EXPECT_FALSE (source.isRunning());
}
} // namespace
