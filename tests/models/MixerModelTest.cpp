// The mixer model against simulated interfaces: channels built from topology and layout,
// solo, talkback, artist mix, gain boost and polarity, listener replays.

#include "device/PollingTimer.h"
#include "tests/device/ConfigurationFixture.h"
#include "tests/models/MixerFixture.h"
#include "tests/support/DebugCapture.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace
{
struct MixEvents : MixerModel::Listener
{
    void mixChanged() override { ++mixChanges; }
    void clipIndicatorsReset() override { ++resets; }
    int mixChanges = 0, resets = 0;
};

/** How often each (input, output) crosspoint was written. */
std::map<std::pair<int, int>, int> writeCounts (const MixerFixture& f)
{
    // A crosspoint not yet in the map starts at zero, so the size of the result is the number of
    // different crosspoints written. Outputs are counted across the mixer units.
    std::map<std::pair<int, int>, int> counts;
    for (auto& w : f.crosspointWrites())
        ++counts[{ w.input, w.output }];
    return counts;
}

// What one model must look like once built. The feature units are listed per stereo mix, and the
// two flag lists may be shorter than the number of inputs: a missing entry means the input lacks
// that control.
struct Shape
{
    const char* model;
    int inputs, outputs, mixes, lastMix;
    std::vector<int> outputFeatureUnits;
    std::vector<bool> gainBoost, polarity; // per input, from input 0
};

void PrintTo (const Shape& s, std::ostream* os)
{
    *os << s.model;
}

class MixerShape : public ::testing::TestWithParam<Shape>
{
};

TEST_P (MixerShape, ChannelsFollowTopologyAndLayout)
{
    const auto& s = GetParam();
    MixerFixture f (s.model);

    EXPECT_EQ (f.mixer->getNumInputChannels(), s.inputs);
    EXPECT_EQ (f.mixer->getNumOutputChannels(), s.outputs);
    EXPECT_EQ (f.mixer->getNumStereoMixes(), s.mixes);
    EXPECT_EQ (f.mixer->getLastMixIndex(), s.lastMix);
    EXPECT_EQ (f.mixer->getMonitorControllerModel() != nullptr, std::string (s.model) != "kiv4") << "unit 54 only on KIV 8 and KIV 16";

    for (int o = 0; o < s.outputs; ++o)
    {
        ASSERT_NE (f.output (o).getFeatureUnit(), nullptr) << o;
        // Both outputs of a pair share a feature unit, so output 5 of KIV 16 looks up entry 5 / 2
        // = 2, unit 25.
        EXPECT_EQ (f.output (o).getFeatureUnit()->getId(), s.outputFeatureUnits[(size_t) o / 2]) << o;
        EXPECT_EQ (f.output (o).getChannelInUnit(), f.mixer->getChannelInUnit (o));
        EXPECT_EQ (f.output (o).getOutputIndex(), o);
    }

    for (int i = 0; i < s.inputs; ++i)
    {
        EXPECT_EQ (f.input (i).getInputIndex(), i);
        EXPECT_EQ (f.input (i).getNumNodes(), s.mixes);
        // The bounds test comes first, as the lists end before the playback inputs and indexing
        // past them would be undefined.
        EXPECT_EQ (f.input (i).hasGainBoost(), i < (int) s.gainBoost.size() && s.gainBoost[(size_t) i]) << i;
        EXPECT_EQ (f.input (i).hasPolarity(), i < (int) s.polarity.size() && s.polarity[(size_t) i]) << i;
    }

    EXPECT_TRUE (f.sets().empty()) << "building the mixer writes nothing to a fresh interface";
}

// KIV 8 names unit 21 twice because its two mixes come from one mixer unit, while on KIV 16 each
// mix has a feature unit of its own.
INSTANTIATE_TEST_SUITE_P (
    Mixer, MixerShape,
    ::testing::Values (Shape { "kiv4", 6, 2, 1, 0, { 21 }, {}, {} },
                       Shape { "kiv8", 10, 4, 2, 1, { 21, 21 }, { true, true, true, true }, { true, true, true, true } },
                       Shape { "kiv16", 34, 10, 5, 4, { 21, 23, 25, 27, 29 }, {},
                               { true, true, true, true, true, true, true, true } }),
    [] (const ::testing::TestParamInfo<Shape>& c) { return std::string (c.param.model); });

TEST (MixerModel, OutputNamesAreThePairNames)
{
    MixerFixture f ("kiv8");
    EXPECT_EQ (f.output (0).getName(), "OUTPUTS 1+2");
    EXPECT_EQ (f.output (1).getName(), "OUTPUTS 1+2");
    EXPECT_EQ (f.output (3).getGroup(), ChannelLayoutEntry::artistMix);

    OutputEvents events;
    f.output (2).addListener (&events);
    // The listener was told the current name on being added; that replay is dropped to leave the
    // two renames.
    events.events.clear();
    f.output (2).setName ("Drummer");
    // An empty name brings back the pair name, and listeners are told the name now shown and not
    // the empty string.
    f.output (2).setName ("");
    EXPECT_EQ (events.valuesOf (MixerOutputChannelModel::nameParameter),
               (std::vector<juce::var> { "Drummer", "OUTPUTS 3+4" }));
}

TEST (MixerModel, ListenersHearTheReplayInOrderWithoutMetersOrClips)
{
    MixerFixture f ("kiv8");
    InputEvents mic, pc;
    f.input (0).addListener (&mic);
    // Adding the same listener again has no effect: the sequence below holds every parameter once,
    // so there was neither a second entry nor a second replay.
    f.input (0).addListener (&mic);
    f.input (4).addListener (&pc);

    const auto parameters = [] (const InputEvents& e)
    {
        std::vector<int> p;
        for (auto& event : e.events)
            p.push_back (event.first);
        return p;
    };
    EXPECT_EQ (parameters (mic), (std::vector<int> { 0, 2, 1, 8, 4, 3 }));
    // The playback input replays fewer values, since it has neither gain boost nor polarity to
    // report.
    EXPECT_EQ (parameters (pc), (std::vector<int> { 0, 2, 1, 8 }));

    OutputEvents out;
    f.output (1).addListener (&out);
    std::vector<int> outputParameters;
    for (auto& event : out.events)
        outputParameters.push_back (event.first);
    EXPECT_EQ (outputParameters, (std::vector<int> { 4, 3, 0, 2, 5 }));
}

TEST (MixerModel, GainBoostAndPolarityWriteTheInputFeatureUnit)
{
    MixerFixture f ("kiv8");
    InputEvents events;
    f.input (2).addListener (&events);
    events.events.clear();

    f.input (2).setGainBoost (true);
    // The repeated call changes nothing and is not sent, which is why one request is expected
    // below.
    f.input (2).setGainBoost (true);
    f.input (2).setPolarity (true);
    f.input (4).setGainBoost (true);   // a playback input has no preamp
    f.input (4).setPolarity (true);    // nor a phase inverter

    const auto boost = f.sets (10, UacLib::UacFeatureUnit::inputGainControl);
    ASSERT_EQ (boost.size(), 1u);
    // Input 2 is channel 3 of the feature unit, whose channel 0 is the master. The boost is 10 dB,
    // sent as 10 * 256 = 2560.
    EXPECT_EQ (boost[0].channel, 3);
    EXPECT_EQ (dB16Word (boost[0]), 10 * 256);

    const auto phase = f.sets (10, UacLib::UacFeatureUnit::phaseInverterControl);
    ASSERT_EQ (phase.size(), 1u);
    EXPECT_EQ (phase[0].channel, 3);
    EXPECT_EQ (phase[0].data[0], 1);

    EXPECT_TRUE (f.input (2).isGainBoosted());
    EXPECT_TRUE (f.input (2).isPolarityInverted());
    // Where an input lacks the control, the call leaves the state alone as well as sending
    // nothing.
    EXPECT_FALSE (f.input (4).isGainBoosted());
    EXPECT_EQ (events.valuesOf (InputChannelModel::gainBoostParameter), std::vector<juce::var> { true });
    EXPECT_EQ (events.valuesOf (InputChannelModel::polarityParameter), std::vector<juce::var> { true });
}

TEST (MixerModel, AFailedBoostOrPolarityWriteChangesNothing)
{
    MixerFixture f ("kiv8");
    InputEvents events;
    f.input (1).addListener (&events);
    events.events.clear();
    // Two SET requests to unit 10 will fail, one for the boost and one for the polarity; a third
    // succeeds.
    ASSERT_EQ (kivsim_fail_requests (f.kiv.serial.c_str(), KIVSIM_SET, 10, KIVSIM_ANY, KIVSIM_ANY, 2), 0u);

    f.input (1).setGainBoost (true);
    f.input (1).setPolarity (true);
    EXPECT_FALSE (f.input (1).isGainBoosted());
    EXPECT_FALSE (f.input (1).isPolarityInverted());
    EXPECT_TRUE (events.events.empty());
    // The failed request did reach the log, so the write was tried and not skipped.
    EXPECT_EQ (f.sets (10, UacLib::UacFeatureUnit::inputGainControl).size(), 1u);

    // The model changes its state only after a successful write. It still holds false here, so the
    // same call is a real change and is sent again.
    f.input (1).setGainBoost (true);
    EXPECT_TRUE (f.input (1).isGainBoosted()) << "the next write goes through";
}

TEST (MixerModel, WithoutAnInputFeatureUnitTheMixerSaysSoAndOffersNoBoost)
{
    // The capture must exist before the fixture, because the message is logged while the mixer is
    // being built.
    DebugCapture log;
    ConfigurationFixture c;
    // Terminal 2 goes straight into the mixer unit, with no feature unit between them to hold a
    // boost or polarity control.
    c.audioControl().clockSource (41).inputTerminal (1, 0x0101, 6).inputTerminal (2, 0x0603, 4).mixerUnit (20, { 2, 1 }, 4).endAudioControl();
    MixerFixture f ("kiv8", c, productFor ("kiv8"));

    EXPECT_TRUE (log.contains ("Failed to find FU 0 terminal id 2"));
    EXPECT_FALSE (f.input (0).hasGainBoost());
    EXPECT_FALSE (f.input (0).hasPolarity());
    f.input (0).setGainBoost (true);
    EXPECT_TRUE (f.sets().empty());
}

TEST (MixerModel, ExclusiveSoloClearsEveryOtherSolo)
{
    MixerFixture f ("kiv16");
    f.input (1).setSolo (true, false);
    // With false as the second argument solos add up, so two inputs are soloed when the exclusive
    // one arrives and has to clear both.
    f.input (30).setSolo (true, false);
    InputEvents events;
    f.input (30).addListener (&events);
    events.events.clear();

    f.input (12).setSolo (true, true);

    for (int i = 0; i < f.mixer->getNumInputChannels(); ++i)
        EXPECT_EQ (f.input (i).isSoloed(), i == 12) << i;
    EXPECT_TRUE (f.mixer->isAnySoloActive());
    // The cleared input tells its listeners once, so a solo button shown for it goes out too.
    EXPECT_EQ (events.valuesOf (InputChannelModel::soloParameter), std::vector<juce::var> { false });
}

TEST (MixerModel, TheFirstAndTheLastSoloChangeEveryMixOnce)
{
    MixerFixture f ("kiv16");
    MixEvents mixes;
    f.mixer->addListener (&mixes);
    // A listener added twice is still told once, or the counts below would double.
    f.mixer->addListener (&mixes);

    f.input (3).setSolo (true, false);
    EXPECT_EQ (mixes.mixChanges, 1);
    auto counts = writeCounts (f);
    for (int i = 0; i < 34; ++i)
        for (int o = 0; o < 10; ++o)
            EXPECT_EQ ((counts[{ i, o }]), i == 3 ? 2 : 1) << "input " << i << " output " << o;

    f.clearLog();
    f.input (7).setSolo (true, false);
    // Input 3 remains soloed throughout, so the mixer as a whole does not enter or leave solo and
    // the other inputs need no rewrite.
    f.input (7).setSolo (false, false);
    EXPECT_EQ (mixes.mixChanges, 1) << "a second solo changes only its own input";
    for (auto& w : f.crosspointWrites())
        EXPECT_EQ (w.input, 7);

    f.clearLog();
    f.input (3).setSolo (false, false);
    EXPECT_EQ (mixes.mixChanges, 2);
    counts = writeCounts (f);
    // 34 inputs times 10 outputs: releasing the last solo restores every crosspoint.
    EXPECT_EQ (counts.size(), 340u);
    EXPECT_FALSE (f.mixer->isAnySoloActive());
}

TEST (MixerModel, ExclusiveSoloWorksWithoutAMonitorController)
{
    MixerFixture f ("kiv4");
    ASSERT_EQ (f.mixer->getMonitorControllerModel(), nullptr);
    // Opens the send, so the -128 dB read at the end is the work of the solo. The log is not
    // cleared, but the last value written is the one that counts.
    f.input (1).setGainAll (0.0);
    f.input (0).setSolo (true, false);
    f.input (2).setSolo (true, true);

    EXPECT_FALSE (f.input (0).isSoloed());
    EXPECT_TRUE (f.input (2).isSoloed());
    EXPECT_EQ (f.lastCrosspoints (1).at (0), -128.0);
}

TEST (MixerModel, TalkbackOnALinkedInputUnlinksItsPartner)
{
    MixerFixture f ("kiv16");
    f.input (4).setChannelMode (InputChannelModel::linkedLeft);
    f.input (5).setChannelMode (InputChannelModel::linkedRight);
    f.clearLog();

    // The link has to be undone before the talkback sends are opened. Otherwise the partner would
    // follow them to 0 dB, where below it is expected to stay at -128.
    f.mixer->setTalkbackChannel (4);
    EXPECT_EQ (f.input (5).getChannelMode(), InputChannelModel::mono);
    EXPECT_EQ (f.input (4).getChannelMode(), InputChannelModel::talkback);
    // Both halves of the link are written as 0, so the interface does not go on treating the two
    // inputs as a pair.
    EXPECT_EQ (f.lastInputControl (InputControlModel::stereoLink, 5), 0);
    EXPECT_EQ (f.lastInputControl (InputControlModel::stereoLink, 4), 0);
    EXPECT_EQ (f.input (4).getNodeGain (0), -128.0);
    // Node 0 is the main mix, which talkback must not reach; the four cue sends are open.
    for (int n = 1; n < 5; ++n)
        EXPECT_EQ (f.input (4).getNodeGain (n), 0.0) << n;
    EXPECT_EQ (f.input (5).getNodeGain (1), -128.0) << "the partner no longer follows";
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ (f.input (5).getNodePan (n), 0.5);

    // There is one talkback input at a time: choosing another puts the former one back to mono,
    // and -1 leaves none.
    f.mixer->setTalkbackChannel (26);
    EXPECT_EQ (f.input (4).getChannelMode(), InputChannelModel::mono);
    EXPECT_EQ (f.input (26).getChannelMode(), InputChannelModel::talkback);

    f.mixer->setTalkbackChannel (-1);
    EXPECT_EQ (f.input (26).getChannelMode(), InputChannelModel::mono);
    EXPECT_EQ (f.mixer->getTalkbackChannel(), -1);
}

TEST (MixerModel, TheTalkbackInputStaysInTalkbackModeThroughTheEchoOfItsUnlink)
{
    // A linked microphone pair (analogue inputs) made the talkback input; the input-control
    // poll then reads back the link 0 the unlink wrote.
    for (const char* model : { "kiv8", "kiv16" })
    {
        SCOPED_TRACE (model);
        MixerFixture f (model);
        f.input (0).setChannelMode (InputChannelModel::linkedLeft);
        f.input (1).setChannelMode (InputChannelModel::linkedRight);
        // This poll makes the input-control model hold a link of 1. The unlink is then a change
        // from 1 to 0 that the next poll reports back to the mixer.
        f.inputControl->poll();
        ASSERT_EQ (f.inputControl->getParameter (InputControlModel::stereoLink, 0), 1);

        f.mixer->setTalkbackChannel (0);
        // The echo of the unlink arrives here. Taken as an ordinary unlink it would turn the
        // talkback input to mono and close its sends.
        f.inputControl->poll();
        EXPECT_EQ (f.inputControl->getParameter (InputControlModel::stereoLink, 0), 0) << "the unlink was written";

        EXPECT_EQ (f.input (0).getChannelMode(), InputChannelModel::talkback);
        EXPECT_EQ (f.input (1).getChannelMode(), InputChannelModel::mono);
        EXPECT_EQ (f.mixer->getTalkbackChannel(), 0);
        // The number of sends depends on the model: node 1 alone on KIV 8, nodes 1 to 4 on KIV 16.
        for (int n = 1; n < f.input (0).getNumNodes(); ++n)
            EXPECT_EQ (f.input (0).getNodeGain (n), 0.0) << "send " << n << " still carries the talkback";

        // Choosing another input and this one again still works, polls between.
        f.mixer->setTalkbackChannel (1);
        f.inputControl->poll();
        EXPECT_EQ (f.input (1).getChannelMode(), InputChannelModel::talkback);
        EXPECT_EQ (f.input (0).getChannelMode(), InputChannelModel::mono);
        f.mixer->setTalkbackChannel (0);
        f.inputControl->poll();
        EXPECT_EQ (f.input (0).getChannelMode(), InputChannelModel::talkback);

        // A link the front panel makes on a pair without the talkback input still counts.
        for (uint8_t channel : { 2, 3 })
            ASSERT_EQ (testsupport::SimulatedInterfaces::setControl (f.kiv.serial, 58, InputControlModel::stereoLink, channel, { 1, 0, 0, 0 }), 0u);
        // Ignoring the echo must not make the mixer deaf to links in general, so a pair away from
        // the talkback input is linked and has to be taken up.
        f.inputControl->poll();
        EXPECT_EQ (f.input (2).getChannelMode(), InputChannelModel::linkedLeft);
    }
}

TEST (MixerModel, APairLinkedOnTheInterfaceBeforeTheMixerExistsFollowsBothWays)
{
    // The parts are built by hand because MixerFixture makes the mixer at once, and here the link
    // must be in place before it. The order of declaration matters: the mixer is destroyed first,
    // before the two objects it was given.
    OpenedInterface kiv ("kiv16");
    InputControlModel inputControl (*kiv.topology);
    inputControl.setParameter (InputControlModel::stereoLink, 0, 1);
    inputControl.setParameter (InputControlModel::stereoLink, 1, 1);
    inputControl.setParameter (InputControlModel::mute, 1, 1);
    // Brings the values into the input-control model, so that the mixer finds the link and the
    // mute while it is being built, without a later change to tell it.
    inputControl.poll();

    MixerModel mixer (nullptr, *kiv.topology, productFor ("kiv16"), &inputControl);
    auto& left = *mixer.getInputChannel (0);
    auto& right = *mixer.getInputChannel (1);
    EXPECT_EQ (left.getChannelMode(), InputChannelModel::linkedLeft);
    EXPECT_EQ (right.getChannelMode(), InputChannelModel::linkedRight);
    EXPECT_TRUE (right.isMuted());

    left.setNodeGain (2, -7.0);
    EXPECT_EQ (right.getNodeGain (2), -7.0);
    right.setNodeGain (3, -9.0);
    EXPECT_EQ (left.getNodeGain (3), -9.0);

    // Unlinked on the front panel: each goes its own way.
    inputControl.setParameter (InputControlModel::stereoLink, 0, 0);
    inputControl.setParameter (InputControlModel::stereoLink, 1, 0);
    inputControl.poll();
    left.setNodeGain (2, 0.0);
    right.setNodeGain (3, 0.0);
    // Each side keeps the last gain it had taken from its partner and no longer follows the new
    // one.
    EXPECT_EQ (right.getNodeGain (2), -7.0);
    EXPECT_EQ (left.getNodeGain (3), -9.0);
}

TEST (MixerModel, TheArtistMixFollowsTheMainMixWhileItIsOff)
{
    MixerFixture f ("kiv8");
    OutputEvents artistOutput;
    f.output (2).addListener (&artistOutput);
    artistOutput.events.clear();

    EXPECT_FALSE (f.mixer->isOutputActive (2));
    EXPECT_TRUE (f.mixer->isOutputActive (0));
    f.input (6).setNodeGain (0, -4.0);
    f.input (6).setNodePan (0, 0.0);
    // While the artist mix is off, node 1 takes over both gain and pan of node 0. Hard left costs
    // no level, so output 2 receives the full -4 dB, where centre would give -10.
    EXPECT_EQ (f.input (6).getNodeGain (1), -4.0);
    EXPECT_EQ (f.input (6).getNodePan (1), 0.0);
    EXPECT_EQ (f.lastCrosspoints (6).at (2), -4.0);

    f.mixer->toggleArtistMix();
    EXPECT_TRUE (f.mixer->isArtistMixEnabled());
    EXPECT_TRUE (f.mixer->isOutputActive (2));
    // Once switched on, the artist mix starts from the values copied so far and then goes its own
    // way: changing either node leaves the other alone.
    f.input (6).setNodeGain (0, -30.0);
    EXPECT_EQ (f.input (6).getNodeGain (1), -4.0);
    f.input (6).setNodeGain (1, 3.0);
    EXPECT_EQ (f.input (6).getNodeGain (0), -30.0);

    f.mixer->setArtistMixEnabled (false);
    EXPECT_EQ (f.input (6).getNodeGain (1), -30.0) << "switching off copies the main mix at once";
    // The output's listeners hear both switches, on and off, and nothing of the gain changes
    // between them.
    EXPECT_EQ (artistOutput.valuesOf (MixerOutputChannelModel::activeParameter), (std::vector<juce::var> { true, false }));
}

TEST (MixerModel, AProductWithoutArtistMixIgnoresTheSwitch)
{
    for (auto* model : { "kiv4", "kiv16" })
    {
        MixerFixture f (model);
        f.mixer->setArtistMixEnabled (true);
        // The toggle is tried as well as the setter, since either could switch the mix on.
        f.mixer->toggleArtistMix();
        EXPECT_FALSE (f.mixer->isArtistMixEnabled()) << model;
        EXPECT_FALSE (f.output (1).isActive()) << model;
        EXPECT_TRUE (f.sets().empty()) << model;

        // KIV 4 has a single mix and so no second node to compare. On KIV 16 the second mix must
        // keep its closed send when the main mix is opened.
        if (f.mixer->getNumStereoMixes() > 1)
        {
            f.input (0).setNodeGain (0, 0.0);
            EXPECT_EQ (f.input (0).getNodeGain (1), -128.0) << model;
        }
    }
}

TEST (MixerModel, ResettingClipIndicatorsTellsTheMixerListenersThenClearsEveryChannel)
{
    MixerFixture f ("kiv4");
    MixEvents mixes;
    f.mixer->addListener (&mixes);
    InputEvents input;
    OutputEvents output;
    f.input (5).addListener (&input);
    f.output (1).addListener (&output);

    // The reset is asked of one input, yet it passes through the mixer and reaches input 5 and
    // output 1 too.
    f.input (0).resetClipIndicators();
    EXPECT_EQ (mixes.resets, 1);
    EXPECT_EQ (input.valuesOf (InputChannelModel::clipStateParameter), std::vector<juce::var> { 0 });
    // The 1 comes from the replay when the listener was added and the 0 from the reset. The
    // input's list above has no such first value, because inputs leave clips out of their replay.
    EXPECT_EQ (output.valuesOf (MixerOutputChannelModel::clipStateParameter), (std::vector<juce::var> { 1, 0 }));
}
} // namespace
