// The talkback input on the simulated KIV 8 and KIV 16: the code written, the mixer's
// talkback channel, the talkback audio path to the interface's "ASIO" device with its
// retries, the sample-rate bracket, the optical-format rules and the kept capture setup;
// and a test sine from the capture device arriving on the talkback input's channel.

#include "device/ClockManager.h"
#include "models/InputChannelModel.h"
#include "modules/utility/MultiAudioDeviceManager.h"
#include "sim/audio/SimAudioClock.h"
#include "tests/models/MonitorControllerFixture.h"
#include "tests/modules/SignalChecks.h"
#include "tests/support/MessageLoop.h"

using namespace monitortests;
using modeltests::Heard;
using modeltests::HeardList;
using modeltests::Write;

namespace
{
using MC = MonitorControllerModel;
constexpr int talkbackInputSelector = 8;

/** The talkback codes written to the unit since the last clearLog. */
std::vector<int64_t> codesWritten (const MonitorFixture& f)
{
    std::vector<int64_t> codes;
    for (auto& w : f.unitWrites())
        if (w.selector == talkbackInputSelector)
            codes.push_back (w.value);
    return codes;
}

bool isPlaying (const MonitorFixture& f)
{
    return f.monitor().getAudioPath().isPlaying();
}

/** The output channels the path opened on the interface's "ASIO" device. */
juce::BigInteger openedChannels (const MonitorFixture& f)
{
    return f.monitor().getAudioPath().getPlaybackDeviceManager().getAudioDeviceSetup().outputChannels;
}

/** The model's retry clock. The model keeps its timer base private; the C-style cast reaches
    it to read the interval. */
const juce::Timer& retryTimer (const MonitorFixture& f)
{
    return (const juce::Timer&) f.monitor();
}

void setInterfaceRate (const MonitorFixture& f, uint32_t rate)
{
    ASSERT_EQ (UacLib::ClockManager::getInstance().setSampleRate (*f.mixer.kiv.topology, rate), 0);
}

/** The driver cannot tell the interface's rate, so its "ASIO" device fails to open. */
struct AsioOpenFault
{
    AsioOpenFault() { testsupport::SimulatedInterfaces::failDriverCall ("GetCurrentSampleRate"); }
    ~AsioOpenFault() { clear(); }
    void clear() { testsupport::SimulatedInterfaces::failDriverCall ("GetCurrentSampleRate", 0); }
};

//==============================================================================
struct InputCase
{
    std::string model;
    int input;
    std::vector<int64_t> codes; // written to selector 8; none when the input is refused
};

void PrintTo (const InputCase& c, std::ostream* os) { *os << c.model << " input " << c.input; }

class TalkbackInputs : public ::testing::TestWithParam<InputCase>
{
};

TEST_P (TalkbackInputs, TheInputsCodeIsWrittenAndTheInputBecomesTheTalkbackChannel)
{
    const auto& c = GetParam();
    MonitorFixture f (c.model);
    MonitorEvents events;
    f.monitor().addListener (&events);
    events.heard.clear();

    f.monitor().setTalkbackInput (c.input);

    EXPECT_EQ (codesWritten (f), c.codes);
    const bool accepted = ! c.codes.empty();
    const int expected = accepted ? c.input : -1;
    EXPECT_EQ (f.monitor().getTalkbackInput(), expected);
    EXPECT_EQ (f.mixer.mixer->getTalkbackChannel(), expected);
    EXPECT_EQ (events.heard, (accepted ? HeardList { { MC::talkbackInput, -1, c.input } } : HeardList()));

    if (auto* channel = f.mixer.mixer->getInputChannel (c.input))
    {
        EXPECT_EQ (channel->getChannelMode() == InputChannelModel::talkback, accepted && c.input >= 0);
    }

    f.clearLog();
    events.heard.clear();
    f.monitor().setTalkbackInput (c.input);
    EXPECT_TRUE (codesWritten (f).empty()) << "the same input again";
    EXPECT_TRUE (events.heard.empty());
    f.monitor().removeListener (&events);
}

INSTANTIATE_TEST_SUITE_P (
    Monitor, TalkbackInputs,
    ::testing::Values (InputCase { "kiv16", 2, { 26 } },     // "Mic 3"
                       InputCase { "kiv16", 8, { 32 } },     // "Digi 1"
                       InputCase { "kiv16", 33, { 9 } },     // "PC 10"
                       InputCase { "kiv16", -1, { 0xFF } },  // none: written, as the interface's input is unknown
                       InputCase { "kiv16", 34, {} },        // no such input
                       InputCase { "kiv8", 1, { 1 } },       // "MIC 2"
                       InputCase { "kiv8", 5, { 7 } },       // "PC 2"
                       InputCase { "kiv8", 8, {} },          // "LOOP-BACK 1" has no talkback code
                       InputCase { "kiv8", -1, { 0xFF } }),
    [] (const auto& p)
    {
        const auto& c = p.param;
        return c.model + "_" + (c.input < 0 ? std::string ("none") : std::to_string (c.input));
    });

TEST (Talkback, OnlyAPlaybackInputOpensTheAudioPath)
{
    MonitorFixture f ("kiv16");
    f.monitor().setDeviceSetupXml (sineCaptureSetup().get());

    f.monitor().setTalkbackInput (27); // "PC 4"
    ASSERT_TRUE (isPlaying (f));
    EXPECT_NE (f.playbackDevice()->getName().indexOf ("Tessmar"), -1);
    EXPECT_EQ (openedChannels (f), juce::BigInteger (1 << 3));
    EXPECT_FALSE (f.monitor().isRetryPending());

    f.monitor().setTalkbackInput (8); // "Digi 1": the interface's own input
    EXPECT_FALSE (isPlaying (f));
    EXPECT_EQ (f.playbackDevice(), nullptr);

    f.monitor().setTalkbackInput (24); // "PC 1"
    ASSERT_TRUE (isPlaying (f));
    EXPECT_EQ (openedChannels (f), juce::BigInteger (1));

    f.monitor().setTalkbackInput (-1);
    EXPECT_FALSE (isPlaying (f));
}

TEST (Talkback, AChannelBeyondTheSixteenTalkbackChannelsOpensNoPathAndIsNotRetried)
{
    // "Mic 1" as a playback channel: its talkback code is 24.
    auto rows = KeyedRackProduct::rackRows();
    rows[0].group = ChannelLayoutEntry::playbackInput;
    const KeyedRackProduct product (1, MC::monoFunction, false, rows);
    MonitorFixture f ("kiv16", &product);
    f.monitor().setDeviceSetupXml (sineCaptureSetup().get());

    f.monitor().setTalkbackInput (0);

    EXPECT_EQ (codesWritten (f), (std::vector<int64_t> { 24 }));
    EXPECT_EQ (f.mixer.mixer->getTalkbackChannel(), 0);
    EXPECT_FALSE (isPlaying (f));
    EXPECT_FALSE (f.monitor().isRetryPending());
}

//==============================================================================
struct AudioCase
{
    const char* model;
    int input;     // a playback input
    int channel;   // its talkback code: the output channel of the interface's "ASIO" device
};

class TalkbackAudio : public ::testing::TestWithParam<AudioCase>
{
};

TEST_P (TalkbackAudio, ASineFromTheCaptureDeviceArrivesOnTheTalkbackInputsChannelOnly)
{
    const auto [model, input, channel] = GetParam();
    MonitorFixture f (model);
    setInterfaceRate (f, 48000);
    f.monitor().setDeviceSetupXml (sineCaptureSetup (44100, 512).get());

    f.monitor().setTalkbackInput (input);
    ASSERT_EQ (codesWritten (f), (std::vector<int64_t> { channel }));
    ASSERT_TRUE (isPlaying (f));
    ASSERT_NE (f.captureDevice(), nullptr);
    EXPECT_EQ (f.captureDevice()->getName(), "Test Sine");

    kivsim::SimAudioClock clock ({ f.captureDevice(), f.playbackDevice() });
    clock.advance (2.0);

    const double rate = f.playbackDevice()->getCurrentSampleRate();
    ASSERT_EQ (rate, 48000.0);
    const auto recording = f.playbackDevice()->getRecording (channel);
    const auto steady = audiotest::from (recording, 0.5, rate);
    ASSERT_GT (steady.size(), (size_t) rate);

    const double level = f.audio.options->sineLevel;
    const double slope = juce::MathConstants<double>::twoPi * f.audio.options->sineFrequency * level / rate;
    EXPECT_NEAR (audiotest::zeroCrossingFrequency (steady, rate), 1000.0, 1.0);
    EXPECT_LT (audiotest::largestStep (steady), 1.3 * slope) << "a dropped or doubled block";
    EXPECT_NEAR (20 * std::log10 (audiotest::rms (steady) / (level / std::sqrt (2.0))), 0.0, 1.0);

    for (int other = 0; other < f.playbackDevice()->getOutputChannelNames().size(); ++other)
    {
        if (other != channel)
        {
            EXPECT_TRUE (audiotest::allZero (f.playbackDevice()->getRecording (other))) << "channel " << other;
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Models, TalkbackAudio,
                          ::testing::Values (AudioCase { "kiv16", 24, 0 },   // "PC 1"
                                             AudioCase { "kiv16", 28, 4 },   // "PC 5"
                                             AudioCase { "kiv16", 33, 9 },   // "PC 10"
                                             AudioCase { "kiv8", 4, 6 },     // "PC 1"
                                             AudioCase { "kiv8", 7, 9 }),    // "PC 4"
                          [] (const auto& p) { return std::string (p.param.model) + "_channel" + std::to_string (p.param.channel); });

//==============================================================================
TEST (Talkback, WithoutTheMakersAsioDeviceThePathStaysClosedAndIsRetried)
{
    MonitorFixture f ("kiv16", nullptr, SimulatedAudio::Asio::absent);
    MonitorEvents events;
    f.monitor().addListener (&events);
    events.heard.clear();

    f.monitor().setTalkbackInput (24);

    // The interface still gets the input; only the audio path waits.
    EXPECT_EQ (codesWritten (f), (std::vector<int64_t> { 0 }));
    EXPECT_EQ (events.heard, (HeardList { { MC::talkbackInput, -1, 24 } }));
    EXPECT_EQ (f.mixer.mixer->getTalkbackChannel(), 24);
    EXPECT_FALSE (isPlaying (f));
    EXPECT_TRUE (f.monitor().isRetryPending());

    for (int tick = 0; tick < 3; ++tick)
    {
        f.monitor().timerCallback();
        EXPECT_FALSE (isPlaying (f));
        EXPECT_TRUE (f.monitor().isRetryPending()) << "tried again in 2 s";
    }

    f.monitor().setTalkbackInput (2);
    EXPECT_FALSE (f.monitor().isRetryPending()) << "an input without a path stops the retries";
    f.monitor().removeListener (&events);
}

TEST (Talkback, AFailedOpenIsRetriedUntilItOpens)
{
    MonitorFixture f ("kiv16");
    f.monitor().setDeviceSetupXml (sineCaptureSetup().get());
    AsioOpenFault fault;

    f.monitor().setTalkbackInput (29); // "PC 6"
    EXPECT_FALSE (isPlaying (f));
    EXPECT_TRUE (f.monitor().isRetryPending());

    f.monitor().timerCallback();
    EXPECT_FALSE (isPlaying (f));
    EXPECT_TRUE (f.monitor().isRetryPending());

    fault.clear();
    f.monitor().timerCallback();
    EXPECT_TRUE (isPlaying (f));
    EXPECT_EQ (openedChannels (f), juce::BigInteger (1 << 5));
    EXPECT_FALSE (f.monitor().isRetryPending());
}

TEST (Talkback, ARetryOpensThePathForTheCurrentInputOnly)
{
    MonitorFixture f ("kiv16");
    f.monitor().setDeviceSetupXml (sineCaptureSetup().get());
    AsioOpenFault fault;

    f.monitor().setTalkbackInput (24);
    f.monitor().setTalkbackInput (25);
    fault.clear();
    f.monitor().timerCallback();
    ASSERT_TRUE (isPlaying (f));
    EXPECT_EQ (openedChannels (f), juce::BigInteger (1 << 1)) << "PC 2's channel, not PC 1's";

    AsioOpenFault again;
    f.monitor().setTalkbackInput (26);
    EXPECT_TRUE (f.monitor().isRetryPending());
    f.monitor().setTalkbackInput (3);
    EXPECT_FALSE (f.monitor().isRetryPending()) << "no stale retry for PC 3";
    EXPECT_FALSE (isPlaying (f));
}

TEST (Talkback, TheRetryRunsOnItsTimerEveryTwoSeconds)
{
    MonitorFixture f ("kiv16");
    f.monitor().setDeviceSetupXml (sineCaptureSetup().get());
    AsioOpenFault fault;

    f.monitor().setTalkbackInput (30);
    fault.clear();

    // The interval is read from the timer itself: when a timer fires is up to the scheduler,
    // and the framework's timer thread may fire a new timer early by the time it last slept.
    ASSERT_TRUE (f.monitor().isRetryPending());
    EXPECT_EQ (retryTimer (f).getTimerInterval(), MC::retryIntervalMs);
    EXPECT_FALSE (isPlaying (f)) << "not before the retry";

    // Nothing but the message loop runs: the timer opens the path. The bound only ends a hang.
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return isPlaying (f); }, 60000));
    EXPECT_EQ (openedChannels (f), juce::BigInteger (1 << 6));
    EXPECT_FALSE (f.monitor().isRetryPending());
}

//==============================================================================
TEST (Talkback, ARateChangeClosesAndReopensThePathAndLeavesTheInterfaceAlone)
{
    MonitorFixture f ("kiv16");
    setInterfaceRate (f, 48000);
    f.monitor().setDeviceSetupXml (sineCaptureSetup().get());
    f.monitor().setTalkbackInput (26); // "PC 3", code 2
    ASSERT_TRUE (isPlaying (f));

    MonitorEvents events;
    f.monitor().addListener (&events);
    events.heard.clear();
    f.clearLog();

    f.monitor().suspendTalkbackInput();
    EXPECT_FALSE (isPlaying (f));
    setInterfaceRate (f, 96000);
    f.monitor().restoreTalkbackInput();

    EXPECT_TRUE (f.unitWrites().empty()) << "the talkback input is not rewritten";
    EXPECT_TRUE (f.mixer.sets().empty()) << "nor the talkback channel's mix";
    EXPECT_TRUE (events.heard.empty());
    EXPECT_EQ (f.monitor().getTalkbackInput(), 26);
    EXPECT_EQ (f.mixer.input (26).getChannelMode(), InputChannelModel::talkback);

    ASSERT_TRUE (isPlaying (f));
    EXPECT_EQ (f.playbackDevice()->getCurrentSampleRate(), 96000.0);
    EXPECT_EQ (openedChannels (f), juce::BigInteger (1 << 2));

    kivsim::SimAudioClock clock ({ f.captureDevice(), f.playbackDevice() });
    clock.advance (1.5);
    const auto steady = audiotest::from (f.playbackDevice()->getRecording (2), 0.5, 96000);
    EXPECT_NEAR (audiotest::zeroCrossingFrequency (steady, 96000), 1000.0, 1.0);

    f.monitor().restoreTalkbackInput();
    EXPECT_TRUE (f.unitWrites().empty()) << "a restore without a suspension does nothing";
    f.monitor().removeListener (&events);
}

TEST (Talkback, ASuspensionStopsAPendingRetryAndTheRestoreTriesAgain)
{
    MonitorFixture f ("kiv16", nullptr, SimulatedAudio::Asio::absent);
    f.monitor().setTalkbackInput (24);
    ASSERT_TRUE (f.monitor().isRetryPending());

    f.monitor().suspendTalkbackInput();
    EXPECT_FALSE (f.monitor().isRetryPending());

    f.monitor().restoreTalkbackInput();
    EXPECT_TRUE (f.monitor().isRetryPending());
}

TEST (Talkback, AnInputChosenDuringTheSuspensionKeepsItsOwnPath)
{
    MonitorFixture f ("kiv16");
    f.monitor().setDeviceSetupXml (sineCaptureSetup().get());
    f.monitor().setTalkbackInput (24);
    f.monitor().suspendTalkbackInput();

    f.monitor().setTalkbackInput (3);
    f.monitor().restoreTalkbackInput();
    EXPECT_FALSE (isPlaying (f)) << "Mic 4 has no path to reopen";
    EXPECT_EQ (f.monitor().getTalkbackInput(), 3);
}

//==============================================================================
struct OpticalCase
{
    const char* name;
    int format0, format1;
    uint32_t rate;
    std::vector<std::pair<int, int>> carried;   // spans of the digital channels the optical inputs carry
};

void PrintTo (const OpticalCase& c, std::ostream* os) { *os << c.name; }

class OpticalRules : public ::testing::TestWithParam<OpticalCase>
{
};

// One rule decides which digital inputs exist: the system model's, with its worked examples
// (both ports ADAT carry 0-15 at 48 kHz and 0-7 at 96 kHz, packed port after port; a port in
// S/PDIF carries two channels from 8 x its number). The strips follow it, and a talkback input
// on a digital channel it leaves out is cleared, on a format change or a rate change alike.
TEST_P (OpticalRules, ATalkbackInputIsClearedExactlyWhenItsChannelIsNotCarried)
{
    const auto& c = GetParam();
    MonitorFixture f ("kiv16");
    auto system = std::make_unique<SystemModel> (nullptr, *f.mixer.kiv.topology, f.mixer.mixer->getProductDefinition());
    f.mixer.mixer->startPolling (system.get());
    const int first = f.mixer.mixer->getProductDefinition().getFirstDigitalInput();

    const auto isCarried = [&] (int channel) {
        for (auto& [from, to] : c.carried)
            if (channel >= from && channel <= to)
                return true;
        return false;
    };

    // The talkback input is set while the interface is already in its new state (the
    // monitor controller checks nothing then); the change that follows runs the check.
    const auto expectAfter = [&] (int channel, const std::function<void()>& change)
    {
        f.monitor().setTalkbackInput (first + channel);
        ASSERT_EQ (f.monitor().getTalkbackInput(), first + channel);
        MonitorEvents events;
        f.monitor().addListener (&events);
        events.heard.clear();
        f.clearLog();

        change();

        const bool carried = isCarried (channel);
        EXPECT_EQ (system->isOpticalChannelActive (channel), carried) << "the strips' rule";
        EXPECT_EQ (f.monitor().getTalkbackInput(), carried ? first + channel : -1);
        EXPECT_EQ (codesWritten (f), (carried ? std::vector<int64_t>() : std::vector<int64_t> { 0xFF }));
        EXPECT_EQ (events.heard, (carried ? HeardList() : HeardList { { MC::talkbackInput, -1, -1 } }));
        EXPECT_EQ (f.mixer.input (first + channel).getChannelMode() == InputChannelModel::talkback, carried);

        f.monitor().removeListener (&events);
        f.monitor().setTalkbackInput (-1);
    };

    const auto setUp = [&] (uint32_t rate)
    {
        setInterfaceRate (f, rate);
        system->timerCallback();
        system->setOpticalInputMode (0, c.format0);
        system->setOpticalInputMode (1, c.format1);
    };

    for (int channel = 0; channel < 16; ++channel)
    {
        SCOPED_TRACE ("digital channel " + std::to_string (channel));

        setUp (c.rate);
        expectAfter (channel, [&] { system->setOpticalInputMode (0, c.format0); });

        // From 48 kHz, a channel carried there meets the rule of the new rate.
        setUp (48000);
        if (c.rate != 48000 && system->isOpticalChannelActive (channel))
            expectAfter (channel, [&] { setInterfaceRate (f, c.rate); system->timerCallback(); });
    }

    // An analogue input is never cleared by the optical formats.
    f.monitor().setTalkbackInput (2);
    system->setOpticalInputMode (0, SystemModel::spdif);
    setInterfaceRate (f, 96000);
    system->timerCallback();
    EXPECT_EQ (f.monitor().getTalkbackInput(), 2);

    f.mixer.mixer.reset(); // the device object deletes the mixer before the system model
}

constexpr int adat = SystemModel::adat, spdif = SystemModel::spdif;

INSTANTIATE_TEST_SUITE_P (
    Kiv16, OpticalRules,
    ::testing::Values (OpticalCase { "AdatAdatAt48k", adat, adat, 48000, { { 0, 15 } } },
                       OpticalCase { "AdatAdatAt96k", adat, adat, 96000, { { 0, 7 } } },
                       OpticalCase { "AdatSpdifAt48k", adat, spdif, 48000, { { 0, 9 } } },
                       OpticalCase { "AdatSpdifAt96k", adat, spdif, 96000, { { 0, 3 }, { 8, 9 } } },
                       OpticalCase { "SpdifAdatAt48k", spdif, adat, 48000, { { 0, 1 }, { 8, 15 } } },
                       OpticalCase { "SpdifAdatAt96k", spdif, adat, 96000, { { 0, 1 }, { 4, 7 } } },
                       OpticalCase { "SpdifSpdifAt48k", spdif, spdif, 48000, { { 0, 1 }, { 8, 9 } } },
                       OpticalCase { "SpdifSpdifAt96k", spdif, spdif, 96000, { { 0, 1 }, { 8, 9 } } }),
    [] (const auto& p) { return std::string (p.param.name); });

TEST (Talkback, ADeletedMixerNoLongerHearsTheSystemModel)
{
    MonitorFixture f ("kiv16");
    SystemModel system (nullptr, *f.mixer.kiv.topology, f.mixer.mixer->getProductDefinition());
    const auto before = system.getNumListeners();
    f.mixer.mixer->startPolling (&system);
    EXPECT_EQ (system.getNumListeners(), before + 1) << "the monitor controller listens";
    f.mixer.mixer.reset();
    EXPECT_EQ (system.getNumListeners(), before);

    // Changes the monitor controller would act on reach nobody.
    system.setOpticalInputMode (0, SystemModel::adat);
    setInterfaceRate (f, 96000);
    system.timerCallback();
    EXPECT_EQ (system.getSampleRate(), 96000);
}

//==============================================================================
TEST (Talkback, TheCaptureSetupIsKeptWhenThePathNeverOpened)
{
    MonitorFixture f ("kiv16", nullptr, SimulatedAudio::Asio::absent);
    EXPECT_EQ (f.monitor().createDeviceSetupXml(), nullptr);

    const auto setup = sineCaptureSetup (96000, 256);
    f.monitor().setDeviceSetupXml (setup.get());
    f.monitor().setTalkbackInput (24);
    f.monitor().timerCallback();
    testsupport::runMessageLoopFor (utility::MultiAudioDeviceManager::settleMilliseconds + 200);

    const auto kept = f.monitor().createDeviceSetupXml();
    ASSERT_NE (kept, nullptr);
    EXPECT_TRUE (kept->isEquivalentTo (setup.get(), false));

    f.monitor().setDeviceSetupXml (nullptr);
    EXPECT_EQ (f.monitor().createDeviceSetupXml(), nullptr);
}

TEST (Talkback, TheCaptureDevicesOwnStateReplacesTheSetupOnceItRan)
{
    MonitorFixture f ("kiv16");
    f.monitor().setDeviceSetupXml (sineCaptureSetup (44100, 512).get());
    f.monitor().setTalkbackInput (24);
    ASSERT_TRUE (isPlaying (f));

    // The talkback setup changes the capture device on the path's own manager.
    auto& capture = f.monitor().getAudioPath().getCaptureDeviceManager();
    auto setup = capture.getAudioDeviceSetup();
    setup.sampleRate = 48000;
    ASSERT_EQ (capture.setAudioDeviceSetup (setup, true), juce::String());

    const auto savedRate = [&]
    {
        const auto saved = f.monitor().createDeviceSetupXml();
        return saved != nullptr ? saved->getDoubleAttribute ("audioDeviceRate") : 0.0;
    };
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return savedRate() == 48000.0; }));

    // A setup handed in afterwards, by a preset, is newer again.
    const auto preset = sineCaptureSetup (96000, 128);
    f.monitor().setDeviceSetupXml (preset.get());
    const auto kept = f.monitor().createDeviceSetupXml();
    ASSERT_NE (kept, nullptr);
    EXPECT_TRUE (kept->isEquivalentTo (preset.get(), false));
}
} // namespace
