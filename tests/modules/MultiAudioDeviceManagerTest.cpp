// The capture-and-replay path from a test-signal capture device to one playback channel
// of a simulated interface's "ASIO" device, paced by hand.

#include "tests/modules/AudioPathFixture.h"
#include "tests/modules/SignalChecks.h"
#include "tests/support/MessageLoop.h"

#include "sim/audio/SimCaptureDeviceType.h"

#include <juce_events/juce_events.h>

namespace
{
// Left out at the start of every recording, so that the silence and settling before captured audio
// arrives do not count as faults.
constexpr double warmUpSeconds = 0.5;
// Must equal the amplitude of the captured test sine; both the steepness limit and the expected
// level are worked out from it.
constexpr double sineLevel = 0.5;

/** A 1 kHz sine of the options' level arrived whole: right frequency and level, no
    dropped, doubled or silent stretch. */
void expectCleanSine (const std::vector<float>& recording, double rate)
{
    const auto steady = audiotest::from (recording, warmUpSeconds, rate);
    // At least half a second has to remain, or the measurements below would say little. A
    // recording of 3 s leaves 2.5 s.
    ASSERT_GT (steady.size(), (size_t) (rate / 2)) << "too little audio arrived";

    // The pitch shows whether the rates are converted: samples taken at 44100 and played
    // unconverted at 48000 would sound at about 1088 Hz.
    EXPECT_NEAR (audiotest::zeroCrossingFrequency (steady, rate), 1000.0, 1.0);

    // The steepest a sine of this level and frequency moves between two samples; a lost
    // or repeated block breaks the wave with a larger step.
    const double slope = juce::MathConstants<double>::twoPi * 1000.0 * sineLevel / rate;
    // At 48000 the steepest step is about 0.065, so the limit is about 0.085. The margin of 30
    // percent allows for small errors of the conversion.
    EXPECT_LT (audiotest::largestStep (steady), 1.3 * slope);
    // A sine is briefly quiet at each crossing of zero, so short runs are allowed up to a quarter
    // of a period: 12 samples at 48000.
    EXPECT_LT (audiotest::longestQuietRun (steady), (size_t) (rate / 4000)) << "a silent gap";

    // The root mean square of a sine is its peak over the square root of two, here about 0.354,
    // and 0 dB means exactly that level.
    const double levelDb = 20 * std::log10 (audiotest::rms (steady) / (sineLevel / std::sqrt (2.0)));
    EXPECT_NEAR (levelDb, 0.0, 1.0);
}

class AudioPathOnChannel : public AudioPathFixture,
                           public ::testing::WithParamInterface<int>
{
};

TEST_P (AudioPathOnChannel, SineAt44100In512BlocksPlaysAt48000In256BlocksOnThatChannelOnly)
{
    const int channel = GetParam();
    plugInterface ("kiv16", 48000, 256);
    ASSERT_EQ (open (channel), juce::String());
    ASSERT_TRUE (path->isPlaying());

    ASSERT_NE (playbackDevice(), nullptr);
    EXPECT_EQ (playbackDevice()->getCurrentBufferSizeSamples(), 256);
    EXPECT_EQ (captureDevice()->getCurrentBufferSizeSamples(), 512);
    // 44100 / 48000 is 0.91875, and dividing two whole numbers rounds to the same double as the
    // literal, so an exact comparison holds.
    EXPECT_EQ (path->getInputSampleRate() / path->getOutputSampleRate(), 0.91875);

    const auto recording = playFor (3.0, channel);
    expectCleanSine (recording, 48000);

    for (int other = 0; other < 10; ++other)
    {
        if (other == channel)
            continue;
        const auto silent = playbackDevice()->getRecording (other);
        // The lengths are compared first, so that a channel that recorded nothing cannot pass as a
        // silent one.
        EXPECT_EQ (silent.size(), recording.size()) << "channel " << other;
        // Exactly zero, not merely quiet: nothing may leak into the other channels.
        EXPECT_TRUE (audiotest::allZero (silent)) << "channel " << other;
    }
}

// The first, a middle and the last of the ten channels looked at.
INSTANTIATE_TEST_SUITE_P (Kiv16, AudioPathOnChannel, ::testing::Values (0, 5, 9));

// The field order matters: the cases below are written as plain lists of values.
struct RateCase
{
    double captureRate;
    int captureBlock;
    double playbackRate;
    int playbackBlock;
};

class AudioPathRates : public AudioPathFixture,
                       public ::testing::WithParamInterface<RateCase>
{
};

TEST_P (AudioPathRates, ArrivesWholeWhateverTheTwoClocks)
{
    const auto c = GetParam();
    plugInterface ("kiv8", c.playbackRate, c.playbackBlock);
    ASSERT_EQ (open (3, c.captureRate, c.captureBlock), juce::String());

    expectCleanSine (playFor (3.0, 3), c.playbackRate);
}

// The cases cover equal rates, conversion down and conversion up, with small blocks feeding large
// ones and the reverse. 96000 to 44100 is a ratio of about 2.18, and one captured block of 2048
// spans 32 playback blocks of 64.
INSTANTIATE_TEST_SUITE_P (Clocks, AudioPathRates,
                          ::testing::Values (RateCase { 48000, 512, 48000, 256 },
                                             RateCase { 96000, 128, 44100, 1024 },
                                             RateCase { 44100, 2048, 96000, 64 },
                                             RateCase { 88200, 256, 48000, 2048 }),
                          [] (const auto& test)
                          {
                              // Test names must be unique and may hold only letters, digits and
                              // underscores, so the rates are cast to int to lose their decimal
                              // point.
                              const auto& c = test.param;
                              return "capture" + std::to_string ((int) c.captureRate) + "x" + std::to_string (c.captureBlock)
                                     + "_playback" + std::to_string ((int) c.playbackRate) + "x" + std::to_string (c.playbackBlock);
                          });

class AudioPathReopen : public AudioPathFixture,
                        public ::testing::WithParamInterface<double>
{
};

TEST_P (AudioPathReopen, CloseThenInitialiseResumesAtTheInterfacesNewRate)
{
    const double newRate = GetParam();
    plugInterface ("kiv16", 48000, 256);
    ASSERT_EQ (open (4), juce::String());
    // Plays before closing, so that the path has already run at the old rate when it is opened
    // again.
    playFor (1.0, 4);

    path->close();
    EXPECT_FALSE (path->isPlaying());
    EXPECT_EQ (playbackDevice(), nullptr);

    // The rate changes while the path is closed, so the new one has to be picked up by the next
    // opening.
    setInterfaceRate (newRate);
    ASSERT_EQ (open (4), juce::String());
    EXPECT_EQ (path->getOutputSampleRate(), newRate);
    EXPECT_EQ (playbackDevice()->getCurrentSampleRate(), newRate);

    expectCleanSine (playFor (2.0, 4), newRate);
}

// The first value repeats the old rate, so a plain close and reopen is covered beside the changes
// up and down.
INSTANTIATE_TEST_SUITE_P (Rates, AudioPathReopen, ::testing::Values (48000.0, 96000.0, 44100.0),
                          [] (const auto& test) { return std::to_string ((int) test.param); });

TEST_F (AudioPathFixture, NoInterfaceMeansTheOpenFailsAndAPluggedOneOpensOnTheNextTry)
{
    makePath();
    // An empty name is the answer when no output device matches.
    EXPECT_EQ (utility::MultiAudioDeviceManager::findOutputDevice (path->getPlaybackDeviceManager(), "ASIO", "Tessmar"),
               juce::String());
    // The returned string is the error text, so anything but empty means failure.
    EXPECT_NE (open (0), juce::String());
    EXPECT_FALSE (path->isPlaying());
    path->close();

    plugInterface();
    EXPECT_EQ (open (0), juce::String());
    EXPECT_TRUE (path->isPlaying());
}

TEST_F (AudioPathFixture, UnpluggingTheInterfaceStopsThePath)
{
    plugInterface();
    ASSERT_EQ (open (1), juce::String());
    ASSERT_TRUE (path->isPlaying());

    sim.unplug (serial);
    // The loss of the interface reaches the path through the message loop, so the loop runs until
    // the path has stopped.
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! path->isPlaying(); }));
    EXPECT_EQ (playbackDevice(), nullptr);
}

TEST_F (AudioPathFixture, AFailedOpenKeepsTheCaptureStateItWasGiven)
{
    makePath();
    const auto capture = captureSetup ("Test Silence", 96000, 256);
    const auto playback = playbackSetup (0);

    // No interface is plugged in, so the playback side fails although the capture setup is usable.
    EXPECT_NE (path->initialise (2, 2, capture.get(), playback.get()), juce::String());
    path->close();
    // Any save the settling timer makes has been made (its own timer: a private base).
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! ((juce::Timer&) *path).isTimerRunning(); }));

    const auto saved = path->createCaptureStateXml();
    ASSERT_NE (saved, nullptr);
    // The false makes the order of the attributes count too, so the saved state must match the
    // given one closely.
    EXPECT_TRUE (saved->isEquivalentTo (capture.get(), false));
}

TEST_F (AudioPathFixture, StoredNumbersThatWouldWrapOrOverflowAreLeftOutOrSaturate)
{
    plugInterface();
    makePath();

    // The capture device's rate and block size after opening with one attribute of the stored
    // setup replaced (nullptr: left out).
    const auto opened = [&] (const char* attribute, const char* text) {
        // Each case starts from the same valid setup, so a difference in the result comes from the
        // one attribute replaced.
        auto capture = captureSetup ("Test Sine", 48000, 256);
        if (text == nullptr)
            capture->removeAttribute (attribute);
        else
            capture->setAttribute (attribute, text);

        const auto playback = playbackSetup (0);
        EXPECT_EQ (path->initialise (2, 2, capture.get(), playback.get()), juce::String()) << text;
        auto* device = captureDevice();
        // Read before the path is closed, since closing takes the device away.
        const auto result = device != nullptr ? std::pair (device->getCurrentSampleRate(), device->getCurrentBufferSizeSamples())
                                              : std::pair (0.0, 0);
        path->close();
        return result;
    };

    // Each row is an attribute, the stored text and the text it must act like; nullptr means as if
    // missing. With 32-bit wrapping the exponent 4294967300 would become 4 and 9.6e4 is 96000,
    // while 4294967424 - 4294967296 is 128. The size must saturate at the largest int instead.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        { "audioDeviceRate", "1e9999999999", nullptr },
        { "audioDeviceRate", "9.6e4294967300", nullptr }, // wraps to 96000
        { "audioDeviceRate", "nan", nullptr },
        { "audioDeviceBufferSize", "4294967424", "2147483647" }, // wraps to 128
        { "audioDeviceBufferSize", "1e9999999999", nullptr },
    };
    // Both sides are opened for real, so the test need not know which rate or size the manager
    // falls back to.
    for (auto& [attribute, text, readsAs] : cases)
        EXPECT_EQ (opened (attribute, text), opened (attribute, readsAs)) << attribute << " " << text;
}

TEST_F (AudioPathFixture, NothingIsSavedBeforeAnyStateExists)
{
    makePath();
    // Null rather than an empty element, so a caller can tell that there is nothing to store.
    EXPECT_EQ (path->createCaptureStateXml(), nullptr);
    EXPECT_EQ (path->createPlaybackStateXml(), nullptr);
}

TEST_F (AudioPathFixture, TwoCaptureRateChangesWithinTheSettlingTimeSaveOnceAfterTheSecond)
{
    plugInterface();
    ASSERT_EQ (open (0), juce::String());

    auto& capture = path->getCaptureDeviceManager();
    // The ASSERT leaves only this lambda; the test itself goes on and meets the checks that
    // follow.
    auto setRate = [&] (double rate)
    {
        auto setup = capture.getAudioDeviceSetup();
        setup.sampleRate = rate;
        ASSERT_EQ (capture.setAudioDeviceSetup (setup, true), juce::String());
    };
    // Reads the state the path would store now, with 0 for none, so it shows the old rate until
    // the settling timer has saved.
    auto savedRate = [&]
    {
        const auto saved = path->createCaptureStateXml();
        return saved != nullptr ? saved->getDoubleAttribute ("audioDeviceRate") : 0.0;
    };

    // The settling clock is the path's own timer (a private base: the C-style cast reaches
    // it). Its countdown is checked by its interval, not by the wall clock: the framework's
    // timer thread may fire a new timer early, and a loaded machine late.
    auto& settling = (juce::Timer&) *path;
    constexpr int settle = utility::MultiAudioDeviceManager::settleMilliseconds;

    // The start itself was a rate change: let its save pass.
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! settling.isTimerRunning(); }));
    ASSERT_EQ (savedRate(), 44100.0);

    setRate (48000);
    ASSERT_TRUE (settling.isTimerRunning());
    EXPECT_EQ (settling.getTimerInterval(), settle);
    EXPECT_EQ (savedRate(), 44100.0) << "saved before the rate settled";

    // A countdown far from its end stands for the first change's countdown partly run: the
    // second change must start the whole settling time again.
    settling.startTimer (60000);
    setRate (96000);
    EXPECT_EQ (path->getInputSampleRate(), 96000);
    EXPECT_TRUE (settling.isTimerRunning());
    // Had the second change left the running countdown alone, the interval would still be 60000.
    EXPECT_EQ (settling.getTimerInterval(), settle) << "the second change restarts the settling time";
    EXPECT_EQ (savedRate(), 44100.0) << "saved before the rate settled";

    // The timer alone saves, once, with the second rate.
    bool firstRateSaved = false;
    // Looks at the saved rate on each check, so a save of 48000 on the way to 96000 is noticed
    // unless it is replaced before the next look.
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] {
        firstRateSaved = firstRateSaved || savedRate() == 48000.0;
        return savedRate() == 96000.0;
    }));
    EXPECT_FALSE (firstRateSaved);
    // The timer stops after its save, so no further saves follow without a new change.
    EXPECT_FALSE (settling.isTimerRunning());
}

TEST_F (AudioPathFixture, ACaptureRateChangeWhilePlayingKeepsTheSineWhole)
{
    plugInterface ("kiv16", 48000, 256);
    ASSERT_EQ (open (2), juce::String());
    playFor (1.0, 2);

    auto setup = path->getCaptureDeviceManager().getAudioDeviceSetup();
    setup.sampleRate = 96000;
    ASSERT_EQ (path->getCaptureDeviceManager().setAudioDeviceSetup (setup, true), juce::String());
    // 96000 / 48000: the ratio follows the new capture rate without the path being opened again.
    EXPECT_EQ (path->getInputSampleRate() / path->getOutputSampleRate(), 2.0);

    // Drops what was recorded up to the switch, so only sound after the change is judged.
    playbackDevice()->clearRecordings();
    expectCleanSine (playFor (2.0, 2), 48000);
}

TEST_F (AudioPathFixture, CaptureSideOffersTheTestSignalsBesideThePlatformTypes)
{
    makePath();
    juce::StringArray types;
    for (auto* type : path->getCaptureDeviceManager().getAvailableDeviceTypes())
        types.add (type->getTypeName());

    EXPECT_TRUE (types.contains ("ALSA"));
    EXPECT_TRUE (types.contains (kivsim::SimCaptureDeviceType::typeName));
    EXPECT_TRUE (types.contains ("ASIO"));
    // indexOf gives -1 for a missing name, which would pass this comparison, so the checks above
    // must confirm that both are present.
    EXPECT_LT (types.indexOf ("ALSA"), types.indexOf (kivsim::SimCaptureDeviceType::typeName));
}
} // namespace
