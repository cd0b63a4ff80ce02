// The simulated driver's audio side: the "ASIO" type's devices follow the connected
// interfaces and their rate; the test-signal capture devices.

#include "tests/modules/AudioPathFixture.h"
#include "tests/modules/SignalChecks.h"
#include "tests/support/MessageLoop.h"

#include "sim/audio/SimAsioDeviceType.h"
#include "sim/audio/SimCaptureDevice.h"
#include "sim/audio/SimCaptureDeviceType.h"

#include <mutex>

namespace
{
/** Keeps what a device hands its callback: the starts with their rates, the first
    input channel and the number of blocks. */
class RecordingCallback : public juce::AudioIODeviceCallback
{
public:
    // Appends the first input channel to one growing recording and fills every output it is given
    // with the constant 0.25, so a test can later tell driven channels from silent ones. The lock
    // covers the whole block, because a device that paces itself can call in while the test polls
    // blockCount().
    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs, float* const* outputs, int numOutputs,
                                           int numSamples, const juce::AudioIODeviceCallbackContext&) override
    {
        const std::lock_guard<std::mutex> l (lock);
        // A device opened without inputs may hand over none, so inputs[0] is touched only when
        // there is a first channel.
        if (numInputs > 0)
            input.insert (input.end(), inputs[0], inputs[0] + numSamples);
        for (int ch = 0; ch < numOutputs; ++ch)
            juce::FloatVectorOperations::fill (outputs[ch], 0.25f, numSamples);
        ++blocks;
    }

    // Adds one entry per start, so a restart shows as a second rate rather than overwriting the
    // first.
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override
    {
        const std::lock_guard<std::mutex> l (lock);
        startRates.push_back (device->getCurrentSampleRate());
    }

    void audioDeviceStopped() override { ++stops; }

    // Returns a copy made under the lock, so the caller can compare it while a device goes on
    // adding to the original.
    std::vector<double> rates() const
    {
        const std::lock_guard<std::mutex> l (lock);
        return startRates;
    }

    int blockCount() const
    {
        const std::lock_guard<std::mutex> l (lock);
        return blocks;
    }

    // Mutable so that the const getters can take it.
    mutable std::mutex lock;
    // Read by the sine test without the lock, which holds because the device is closed by then and
    // delivers no more blocks.
    std::vector<float> input;
    std::vector<double> startRates;
    int blocks = 0;
    std::atomic<int> stops { 0 };
};

// Builds the channel mask that open() takes, with one bit per zero-based channel index: { 1, 4 }
// sets bits 1 and 4, which is the value 18.
juce::BigInteger channels (std::initializer_list<int> numbers)
{
    juce::BigInteger bits;
    for (auto n : numbers)
        bits.setBit (n);
    return bits;
}

// Holds one device type for outputs and one for test signals, both built from the fixture's
// options. The tests that change an option do so before they create the device.
class SimAudioDevices : public AudioPathFixture
{
protected:
    kivsim::SimAsioDeviceType asio { options };
    kivsim::SimCaptureDeviceType signals { options };
};

struct ModelCase
{
    const char* model;
    const char* deviceName;
    // The expected number of outputs, which does not simply follow the number in the model's name:
    // kiv8 and kiv16 both have 10.
    int outputChannels;
};

class AsioDevicePerModel : public SimAudioDevices,
                           public ::testing::WithParamInterface<ModelCase>
{
};

TEST_P (AsioDevicePerModel, HasAnOutputForEveryChannelTheInterfaceUsesForTalkback)
{
    const auto c = GetParam();
    plugInterface (c.model);
    asio.scanForDevices();

    // The argument asks for input names, so false lists the outputs. These devices appear there
    // and leave the input list empty.
    EXPECT_EQ (asio.getDeviceNames (false), juce::StringArray (c.deviceName));
    EXPECT_TRUE (asio.getDeviceNames (true).isEmpty());

    // createDevice() hands over a raw pointer that the caller owns, hence the unique_ptr here and
    // in the other tests.
    std::unique_ptr<juce::AudioIODevice> device (asio.createDevice (c.deviceName, {}));
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->getTypeName(), "ASIO");
    EXPECT_EQ (device->getOutputChannelNames().size(), c.outputChannels);
    EXPECT_TRUE (device->getInputChannelNames().isEmpty());
}

// The model becomes the suffix of the test's name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P (Models, AsioDevicePerModel,
                          ::testing::Values (ModelCase { "kiv4", "Tessmar KIV 4", 8 },
                                             ModelCase { "kiv8", "Tessmar KIV 8", 10 },
                                             ModelCase { "kiv16", "Tessmar KIV 16", 10 }),
                          [] (const auto& test) { return std::string (test.param.model); });

TEST_F (SimAudioDevices, TwoInterfacesOfOneModelGetDistinctNames)
{
    plugInterface ("kiv16");
    sim.plug ("kiv16");
    asio.scanForDevices();
    // The first interface keeps the plain name and the second gets a number, so a device can still
    // be picked by name alone.
    EXPECT_EQ (asio.getDeviceNames (false), juce::StringArray ({ "Tessmar KIV 16", "Tessmar KIV 16 2" }));
}

TEST_F (SimAudioDevices, AsioDeviceRunsAtTheInterfacesRateAndTheDriversBufferSize)
{
    plugInterface ("kiv16", 44100, 128);
    asio.scanForDevices();
    std::unique_ptr<juce::AudioIODevice> device (asio.createDevice ("Tessmar KIV 16", {}));

    EXPECT_EQ (device->getAvailableSampleRates(), juce::Array<double> (44100.0));
    EXPECT_EQ (device->getDefaultBufferSize(), 128);
    EXPECT_TRUE (device->getAvailableBufferSizes().contains (2048));

    // An empty string from open() means success. The request for 96000 Hz and 4096 samples is
    // deliberately at odds with the interface: the device opens all the same, but runs at 44100 Hz
    // with 128 samples.
    ASSERT_EQ (device->open ({}, channels ({ 1 }), 96000, 4096), juce::String());
    EXPECT_EQ (device->getCurrentSampleRate(), 44100);
    EXPECT_EQ (device->getCurrentBufferSizeSamples(), 128);
    device->close();
}

TEST_F (SimAudioDevices, AsioDeviceRestartsWhenTheInterfacesRateChangesWhilePlaying)
{
    plugInterface ("kiv8", 48000);
    asio.scanForDevices();
    std::unique_ptr<juce::AudioIODevice> device (asio.createDevice ("Tessmar KIV 8", {}));
    RecordingCallback callback;

    ASSERT_EQ (device->open ({}, channels ({ 0 }), 0, 0), juce::String());
    device->start (&callback);
    setInterfaceRate (96000);

    // The restart arrives through the message loop, so the test has to run the loop until the
    // second start is recorded before it checks anything else.
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return callback.rates().size() == 2; }));
    EXPECT_EQ (callback.rates(), (std::vector<double> { 48000, 96000 }));
    // One stop between two starts: the callback is told that the old rate has ended before it is
    // started at the new one.
    EXPECT_EQ (callback.stops.load(), 1);
    EXPECT_TRUE (device->isPlaying());
    device->close();
}

TEST_F (SimAudioDevices, AsioDeviceRecordsEachChannelAndSilenceOnTheOthers)
{
    plugInterface ("kiv8");
    asio.scanForDevices();
    // The cast reaches pumpBlock() and getRecording(), which JUCE's general device interface does
    // not have.
    std::unique_ptr<kivsim::SimAsioDevice> device (dynamic_cast<kivsim::SimAsioDevice*> (asio.createDevice ("Tessmar KIV 8", {})));
    RecordingCallback callback;

    ASSERT_EQ (device->open ({}, channels ({ 1, 4 }), 0, 256), juce::String());
    device->start (&callback);
    for (int block = 0; block < 3; ++block)
        ASSERT_TRUE (device->pumpBlock());

    // Three blocks of 256 samples make 768 per channel. Channels 1 and 4 hold the callback's 0.25,
    // and the closed ones hold zeros of the same length, so the recordings stay aligned.
    for (int ch = 0; ch < 6; ++ch)
        EXPECT_EQ (device->getRecording (ch), std::vector<float> (768, ch == 1 || ch == 4 ? 0.25f : 0.0f)) << "channel " << ch;
    device->close();
}

TEST_F (SimAudioDevices, AnUnpluggedInterfacesDeviceDoesNotOpen)
{
    plugInterface ("kiv16");
    asio.scanForDevices();
    std::unique_ptr<juce::AudioIODevice> device (asio.createDevice ("Tessmar KIV 16", {}));
    // The device object is created while the interface is present and outlives it, so the refusal
    // has to come from open() itself, as a non-empty error text.
    sim.unplug (serial);

    EXPECT_NE (device->open ({}, channels ({ 0 }), 48000, 256), juce::String());
    EXPECT_FALSE (device->isOpen());
}

TEST_F (SimAudioDevices, TypeFollowsPlugsAndTellsItsListeners)
{
    struct Listener : juce::AudioIODeviceType::Listener
    {
        void audioDeviceListChanged() override { ++changes; }
        int changes = 0;
    } listener;

    asio.addListener (&listener);
    asio.scanForDevices();
    EXPECT_TRUE (asio.getDeviceNames (false).isEmpty());

    plugInterface ("kiv8");
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return asio.getDeviceNames (false).contains ("Tessmar KIV 8"); }));
    // Exactly one change: the scan above found nothing new and so did not count as one.
    EXPECT_EQ (listener.changes, 1);

    sim.unplug (serial);
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return asio.getDeviceNames (false).isEmpty(); }));
    EXPECT_EQ (listener.changes, 2);
    // The listener lives on this function's stack while the type belongs to the fixture, so it
    // must be removed before the function returns.
    asio.removeListener (&listener);
}

TEST_F (SimAudioDevices, SineInputIsContinuousAcrossBlocksAndSilenceIsSilent)
{
    options->sineFrequency = 1000;
    std::unique_ptr<juce::AudioIODevice> sine (signals.createDevice ({}, kivsim::SimCaptureDeviceType::sineName));
    std::unique_ptr<juce::AudioIODevice> silence (signals.createDevice ({}, kivsim::SimCaptureDeviceType::silenceName));
    EXPECT_EQ (signals.createDevice ({}, "Microphone"), nullptr);

    RecordingCallback sineCallback, silenceCallback;
    // Both devices go through the same 100 blocks of 512 samples, pumped by hand, which gives
    // 51200 samples each without waiting for real time.
    for (auto [device, callback] : { std::pair (sine.get(), &sineCallback), std::pair (silence.get(), &silenceCallback) })
    {
        ASSERT_EQ (device->open (channels ({ 0, 1 }), {}, 48000, 512), juce::String());
        device->start (callback);
        for (int block = 0; block < 100; ++block)
            ASSERT_TRUE (dynamic_cast<kivsim::SimAudioDevice*> (device)->pumpBlock());
        device->close();
    }

    EXPECT_NEAR (audiotest::zeroCrossingFrequency (sineCallback.input, 48000), 1000.0, 0.01);
    // A sine's steepest change per sample is 2 * pi * frequency * level / rate, here about 0.131
    // times the level. A phase jump at a block border could exceed that; the factor 1.001 leaves
    // room for rounding.
    EXPECT_LT (audiotest::largestStep (sineCallback.input), juce::MathConstants<float>::twoPi * 1000 * options->sineLevel / 48000 * 1.001f);
    // The recording holds about 1066.7 periods of 48 samples, not a whole number, so the RMS only
    // comes close to level / sqrt (2).
    EXPECT_NEAR (audiotest::rms (sineCallback.input), options->sineLevel / std::sqrt (2.0), 1.0e-3);
    EXPECT_TRUE (audiotest::allZero (silenceCallback.input));
    EXPECT_EQ (silenceCallback.input.size(), 51200u);
}

TEST_F (SimAudioDevices, RealTimeDeviceRunsOnItsOwnUntilStopped)
{
    options->pacing = kivsim::SimAudioOptions::Pacing::realTime;
    std::unique_ptr<juce::AudioIODevice> sine (signals.createDevice ({}, kivsim::SimCaptureDeviceType::sineName));
    RecordingCallback callback;

    ASSERT_EQ (sine->open (channels ({ 0 }), {}, 48000, 64), juce::String());
    sine->start (&callback);
    // With real-time pacing the device drives the callback itself, and pumping by hand is refused.
    EXPECT_FALSE (dynamic_cast<kivsim::SimAudioDevice*> (sine.get())->pumpBlock());
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return callback.blockCount() >= 10; }));

    sine->stop();
    const int blocks = callback.blockCount();
    // A block of 64 samples lasts about 1.3 ms at 48000 Hz, so a device still running would add
    // dozens of blocks in these 50 ms.
    testsupport::runMessageLoopFor (50);
    EXPECT_EQ (callback.blockCount(), blocks);
    EXPECT_EQ (callback.stops.load(), 1);
    sine->close();
}
} // namespace
