// The crosspoint and channel rules against simulated interfaces, as one table: each case
// builds the mixer of its model, acts on it and checks what reached the interface.

#include "tests/device/ConfigurationFixture.h"
#include "tests/models/MixerFixture.h"
#include "tests/models/TestProduct.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace
{
// One step of the interface's 16-bit dB word. A level is cut to a whole number of steps before it
// is sent, so an expected value and a written one may differ by up to 1/256 dB.
constexpr double dB16Step = 1.0 / 256.0;

// Compares the last value written per output since the log was cleared, so earlier writes to the
// same crosspoint go unnoticed. Outputs left out of the expected map are not checked.
void expectCrosspoints (const MixerFixture& f, int input, const std::map<int, double>& expected)
{
    const auto written = f.lastCrosspoints (input);
    for (auto& [output, decibels] : expected)
    {
        // This has to come before written.at, which throws for a missing output. A failed ASSERT
        // returns from this helper alone; the case that called it runs on.
        ASSERT_TRUE (written.count (output)) << "input " << input << " output " << output << " not written";
        EXPECT_NEAR (written.at (output), decibels, dB16Step) << "input " << input << " output " << output;
    }
}

/** Puts every node of the inputs at 0 dB, centre, and clears the log. */
void openSends (MixerFixture& f, std::initializer_list<int> inputs)
{
    for (auto i : inputs)
        f.input (i).setGainAll (0.0);
    // The opening writes are dropped here, so whatever a case finds in the log afterwards comes
    // from its own action.
    f.clearLog();
}

// The edge-case table calls this while it is itself being initialised. A function-local static is
// built on first call, so the product exists by then, and it outlives the table that keeps its
// address.
const TestProduct& mainMixOnlyProductWithTwoMixes()
{
    static const TestProduct product (TestProduct::kiv8Rows(), false, true);
    return product;
}

/** A mixer unit with nine stereo mixes (18 outputs) over KIV 8's inputs. */
ConfigurationFixture nineMixTopology()
{
    // The mixer unit's sources are listed as unit 10 and then terminal 1: the four channels behind
    // unit 10 become inputs 0 to 3, the six of terminal 1 inputs 4 to 9. Its 18 outputs make 18 /
    // 2 = 9 stereo mixes.
    ConfigurationFixture c;
    c.audioControl()
        .clockSource (41)
        .inputTerminal (1, 0x0101, 6)
        .inputTerminal (2, 0x0603, 4)
        .featureUnit (10, 2, { 0, 0, 0, 0, 0 })
        .mixerUnit (20, { 10, 1 }, 18)
        .featureUnit (21, 20)
        .endAudioControl();
    return c;
}

const TestProduct& eighteenOutputProduct()
{
    static const TestProduct product (
        []
        {
            // auto makes this a copy of the rows, free to be edited. The output rows are taken out
            // before new ones are added, so that no output index has two rows.
            auto rows = TestProduct::kiv8Rows();
            rows.erase (std::remove_if (rows.begin(), rows.end(), [] (auto& e) { return e.type == ChannelLayoutEntry::mixerOutput; }),
                        rows.end());
            // Outputs 0 and 1 form the main mix and the other sixteen are cue outputs. Names count
            // from one: o = 2 gives "OUT 3" in the cue mix.
            for (int o = 0; o < 18; ++o)
                rows.push_back ({ ChannelLayoutEntry::mixerOutput, o < 2 ? ChannelLayoutEntry::mainMix : ChannelLayoutEntry::cueMix,
                                  o, "OUT " + juce::String (o + 1), "OUTS", false, false });
            return rows;
        }(),
        false, false);
    return product;
}

// One row of the table. The fixture comes from a function instead of being stored, so no interface
// is simulated until the test of that row runs, and no row sees state left by another.
struct EdgeCase
{
    // Becomes part of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores, as GoogleTest demands.
    const char* name;
    std::function<std::unique_ptr<MixerFixture>()> make;
    std::function<void (MixerFixture&)> check;
};

// The returned function keeps both pointers, not what they point to, so the model name must be a
// literal or live as long. A null product means the model's own definition, chosen by productFor.
std::function<std::unique_ptr<MixerFixture>()> simulated (const char* model, const ProductDefinition* product = nullptr)
{
    return [=] { return std::make_unique<MixerFixture> (model, product); };
}

const EdgeCase edgeCases[] = {
    { "CentrePanAt0dBWritesMinus6dBPerSide", simulated ("kiv8"),
      [] (MixerFixture& f)
      {
          f.input (4).setNodeGain (0, 0.0);
          // -6.0000005 dB truncates to the word -1536. With the artist mix off, KIV 8's
          // artist-mix send (outputs 2 and 3) follows the main mix.
          const auto writes = f.crosspointWrites();
          // Exactly four writes: the two sides of mix 0, then the two of mix 1 that follows it.
          // The ASSERT also guards the indexing below.
          ASSERT_EQ (writes.size(), 4u);
          for (int i = 0; i < 4; ++i)
          {
              EXPECT_EQ (writes[(size_t) i].input, 4);
              EXPECT_EQ (writes[(size_t) i].output, i);
              // An exact comparison works here because -1536 / 256 is -6.0 without rounding.
              EXPECT_EQ (writes[(size_t) i].decibels, -6.0);
          }
      } },

    { "HardLeftWrites0dBLeftAndSilenceRight", simulated ("kiv8"),
      [] (MixerFixture& f)
      {
          // Mix n feeds outputs 2n and 2n + 1, so node 1 lands on outputs 2 and 3. Pan runs from
          // 0.0 at the left to 1.0 at the right, and a hard pan takes nothing off the side it
          // favours.
          f.input (4).setNodePan (1, 0.0);
          f.input (4).setNodeGain (1, 0.0);
          expectCrosspoints (f, 4, { { 2, 0.0 }, { 3, -128.0 } });
      } },

    { "HardRightAtPlus6WritesMinus122LeftAndPlus6Right", simulated ("kiv16"),
      [] (MixerFixture& f)
      {
          // The silent side is the -128 dB floor plus the node's gain, -128 + 6 = -122, and not
          // the floor itself. Node 3 maps to outputs 6 and 7.
          f.input (30).setNodePan (3, 1.0);
          f.input (30).setNodeGain (3, 6.0);
          expectCrosspoints (f, 30, { { 6, -122.0 }, { 7, 6.0 } });
          EXPECT_EQ (f.crosspointWrites().back().unit, 3) << "mix 3 lives in the fourth mixer unit";
      } },

    { "NodeGainsAreClampedToMinus128AndPlus6", simulated ("kiv8"),
      [] (MixerFixture& f)
      {
          // The gain is clamped before the pan is applied: 10 becomes 6, and centre takes 6 off,
          // leaving 0 dB per side. At the bottom, -128 - 6 would be -134, so the crosspoint is
          // held at -128 as well, the lowest value a 16-bit word of 1/256 dB can carry.
          f.input (5).setNodeGain (0, 10.0);
          EXPECT_EQ (f.input (5).getNodeGain (0), 6.0);
          expectCrosspoints (f, 5, { { 0, 0.0 }, { 1, 0.0 } });
          f.input (5).setNodeGain (0, -200.0);
          EXPECT_EQ (f.input (5).getNodeGain (0), -128.0);
          expectCrosspoints (f, 5, { { 0, -128.0 }, { 1, -128.0 } });
      } },

    { "SoloSilencesEveryNodeOfTheOtherInputs", simulated ("kiv8"),
      [] (MixerFixture& f)
      {
          // The sends are opened first, so that a -128 found later comes from the solo and not
          // from a send that was closed anyway.
          openSends (f, { 0, 4, 5 });
          f.input (4).setSolo (true, false);
          expectCrosspoints (f, 5, { { 0, -128.0 }, { 1, -128.0 }, { 2, -128.0 }, { 3, -128.0 } });
          expectCrosspoints (f, 0, { { 0, -128.0 }, { 1, -128.0 }, { 2, -128.0 }, { 3, -128.0 } });
          // The soloed input is written again too, at its open level of 0 - 6 = -6 dB per side.
          expectCrosspoints (f, 4, { { 0, -6.0 }, { 1, -6.0 }, { 2, -6.0 }, { 3, -6.0 } });
      } },

    { "SoloOnAMainMixOnlyProductSilencesOnlyTheMainMix", simulated ("kiv8", &mainMixOnlyProductWithTwoMixes()),
      [] (MixerFixture& f)
      {
          openSends (f, { 4, 5 });
          f.input (4).setSolo (true, false);
          // Outputs 2 and 3 are sent again as well, but at their open level: on this product the
          // solo reaches no further than outputs 0 and 1.
          expectCrosspoints (f, 5, { { 0, -128.0 }, { 1, -128.0 }, { 2, -6.0 }, { 3, -6.0 } });
      } },

    { "MuteOnAMainMixOnlyProductSilencesOnlyTheMainMixOfAnyInput", simulated ("kiv8", &mainMixOnlyProductWithTwoMixes()),
      [] (MixerFixture& f)
      {
          openSends (f, { 0 });
          // Input 0 is analogue, and its mute would go to the input-control unit on the stock KIV
          // 8 product. Here the mixer carries it out on the main mix and that unit receives no
          // mute request.
          f.input (0).setMute (true);
          expectCrosspoints (f, 0, { { 0, -128.0 }, { 1, -128.0 }, { 2, -6.0 }, { 3, -6.0 } });
          EXPECT_TRUE (f.sets (InputControlModel::unitId, InputControlModel::mute).empty());
      } },

    { "MutingAnAnalogueInputGoesToTheInputControlUnit", simulated ("kiv8"),
      [] (MixerFixture& f)
      {
          openSends (f, { 2 });
          f.input (2).setMute (true);
          EXPECT_EQ (f.lastInputControl (InputControlModel::mute, 2), 1);
          // The crosspoints are sent again with their open values: the mute itself is left to the
          // input-control unit.
          expectCrosspoints (f, 2, { { 0, -6.0 }, { 1, -6.0 }, { 2, -6.0 }, { 3, -6.0 } });
      } },

    { "AMuteMadeOnTheInterfaceIsNotWrittenBack", simulated ("kiv16"),
      [] (MixerFixture& f)
      {
          openSends (f, { 0 });
          // The value 1 as a four-byte little-endian word. Setting it straight on the simulated
          // interface bypasses the models, so they learn of the mute from the poll.
          const uint8_t on[] = { 1, 0, 0, 0 };
          ASSERT_EQ (kivsim_set_control (f.kiv.serial.c_str(), InputControlModel::unitId, InputControlModel::mute, 0, on, 4), 0u);
          f.inputControl->poll();
          EXPECT_TRUE (f.input (0).isMuted());
          // Nothing at all may be sent, neither the mute back to its source nor a crosspoint.
          EXPECT_TRUE (f.sets().empty());
      } },

    { "KIV4AMuteMadeOnTheInterfaceSilencesTheMainMixOnly", simulated ("kiv4"),
      [] (MixerFixture& f)
      {
          openSends (f, { 0 });
          const uint8_t on[] = { 1, 0, 0, 0 };
          ASSERT_EQ (kivsim_set_control (f.kiv.serial.c_str(), InputControlModel::unitId, InputControlModel::mute, 0, on, 4), 0u);
          f.inputControl->poll();
          EXPECT_TRUE (f.input (0).isMuted());
          // On this model the mixer does the muting, so a mute read from the interface does cause
          // writes, but to crosspoints and not to the mute control it came from.
          expectCrosspoints (f, 0, { { 0, -128.0 }, { 1, -128.0 } });
          EXPECT_TRUE (f.sets (InputControlModel::unitId, InputControlModel::mute).empty());
      } },

    { "MutingAPlaybackInputSilencesItsCrosspoints", simulated ("kiv16"),
      [] (MixerFixture& f)
      {
          openSends (f, { 24 });
          f.input (24).setMute (true);
          auto expected = std::map<int, double>();
          // The five stereo mixes of this model have ten outputs, and a playback input has to fall
          // silent on each of them.
          for (int o = 0; o < 10; ++o)
              expected[o] = -128.0;
          expectCrosspoints (f, 24, expected);
          EXPECT_TRUE (f.sets (InputControlModel::unitId, InputControlModel::mute).empty());
      } },

    { "KIV4MutesAnAnalogueInputInTheMixer", simulated ("kiv4"),
      [] (MixerFixture& f)
      {
          openSends (f, { 1 });
          f.input (1).setMute (true);
          expectCrosspoints (f, 1, { { 0, -128.0 }, { 1, -128.0 } });
          EXPECT_TRUE (f.sets (InputControlModel::unitId, InputControlModel::mute).empty());
      } },

    { "ALinkMadeOnTheInterfaceLinksThePairAndTheirGains", simulated ("kiv8"),
      [] (MixerFixture& f)
      {
          // The front panel links MIC 3+4.
          ASSERT_EQ (f.inputControl->setParameter (InputControlModel::stereoLink, 2, 1), 0);
          ASSERT_EQ (f.inputControl->setParameter (InputControlModel::stereoLink, 3, 1), 0);
          InputEvents events;
          f.input (2).addListener (&events);
          // addListener replays the channel's current values to the new listener. They are removed
          // here so that the list holds what the poll reports.
          events.events.clear();
          f.inputControl->poll();

          // The even channel of the pair becomes the left side and the odd one the right, and
          // their sends are panned hard apart.
          EXPECT_EQ (f.input (2).getChannelMode(), InputChannelModel::linkedLeft);
          EXPECT_EQ (f.input (3).getChannelMode(), InputChannelModel::linkedRight);
          for (int n = 0; n < 2; ++n)
          {
              EXPECT_EQ (f.input (2).getNodePan (n), 0.0);
              EXPECT_EQ (f.input (3).getNodePan (n), 1.0);
          }
          EXPECT_EQ (events.valuesOf (InputChannelModel::modeParameter), std::vector<juce::var> { 1 });
          ASSERT_EQ (events.modeChanges.size(), 1u);
          EXPECT_EQ (events.modeChanges[0].second, "MIC 3+4");

          f.clearLog();
          f.input (2).setNodeGain (1, -10.0);
          EXPECT_EQ (f.input (3).getNodeGain (1), -10.0);
          // Gain is shared by the pair but pan is not. The left input therefore sends -10 dB to
          // output 2, while its other side, -128 - 10, stays at the -128 floor; the right input is
          // the mirror image.
          EXPECT_EQ (f.input (3).getNodePan (1), 1.0);
          expectCrosspoints (f, 2, { { 2, -10.0 }, { 3, -128.0 } });
          expectCrosspoints (f, 3, { { 2, -128.0 }, { 3, -10.0 } });

          f.input (3).setNodeGain (0, -20.0);
          EXPECT_EQ (f.input (2).getNodeGain (0), -20.0) << "the pair follows both ways";
      } },

    { "LeavingTalkbackForLinkedLeftLeavesCentreAndSilence", simulated ("kiv8"),
      [] (MixerFixture& f)
      {
          f.input (4).setNodeGain (0, -3.0);
          f.input (4).setChannelMode (InputChannelModel::talkback);
          // Talkback closes the send to the main mix and opens the other one at 0 dB.
          EXPECT_EQ (f.input (4).getNodeGain (0), -128.0);
          EXPECT_EQ (f.input (4).getNodeGain (1), 0.0);

          f.input (4).setChannelMode (InputChannelModel::linkedLeft);
          EXPECT_EQ (f.input (4).getChannelMode(), InputChannelModel::linkedLeft);
          for (int n = 0; n < 2; ++n)
          {
              // The sends come out of talkback centred and closed. They do not take the hard-left
              // pan that a link read from the interface gives, although the new mode is linked
              // left.
              EXPECT_EQ (f.input (4).getNodePan (n), 0.5);
              EXPECT_EQ (f.input (4).getNodeGain (n), -128.0);
          }
          expectCrosspoints (f, 4, { { 0, -128.0 }, { 1, -128.0 }, { 2, -128.0 }, { 3, -128.0 } });
      } },

    { "NameRules", simulated ("kiv8"),
      [] (MixerFixture& f)
      {
          auto& mic = f.input (0);
          mic.setName ("Vocals");
          EXPECT_EQ (mic.getName(), "Vocals");
          const auto names = f.sets (InputControlModel::unitId, InputControlModel::channelName);
          ASSERT_EQ (names.size(), 1u);
          EXPECT_EQ (names[0].channel, 0);
          EXPECT_STREQ ((const char*) names[0].data, "Vocals");

          mic.setName ("MIC 1+2");
          EXPECT_EQ (mic.getCustomName(), "") << "the pair name clears the custom name";
          EXPECT_EQ (mic.getName(), "MIC 1");

          mic.setName ("MIC 1");
          EXPECT_EQ (mic.getCustomName(), "MIC 1") << "the default name is kept as a custom name";
          EXPECT_EQ (mic.getName(), "MIC 1");

          // The custom name is still "MIC 1" at this point, yet the pair name is shown. The
          // right-hand input below keeps its own custom name when linked.
          mic.setChannelMode (InputChannelModel::linkedLeft);
          EXPECT_EQ (mic.getName(), "MIC 1+2") << "a linked-left input shows the pair name";
          f.input (1).setName ("Guitar");
          f.input (1).setChannelMode (InputChannelModel::linkedRight);
          EXPECT_EQ (f.input (1).getName(), "Guitar");
      } },

    { "OutputGainAbove0dBWrites0dB", simulated ("kiv16"),
      [] (MixerFixture& f)
      {
          f.output (7).setGain (3.0);
          // Outputs have their ceiling at 0 dB, unlike nodes, which go up to +6.
          EXPECT_EQ (f.output (7).getGain(), 0.0);
          const auto writes = f.sets (27, UacLib::UacFeatureUnit::volumeControl);
          ASSERT_EQ (writes.size(), 1u) << "output 7 is channel 1 of the fourth mixer unit, whose feature unit is 27";
          // Channels of a feature unit count from one, with 0 for the master: output 7 is 7 % 2 =
          // 1 within its unit and so channel 2 in the request.
          EXPECT_EQ (writes[0].channel, 2);
          EXPECT_EQ (dB16Word (writes[0]), 0);

          f.output (0).setGain (-200.0);
          EXPECT_EQ (f.output (0).getGain(), -128.0);
          EXPECT_EQ (dB16Word (f.sets (21, UacLib::UacFeatureUnit::volumeControl).at (0)), -128 * 256);
      } },

    { "NodesFromTheNinthMixOnAreKeptButNeverWritten",
      [] { return std::make_unique<MixerFixture> ("kiv8", nineMixTopology(), eighteenOutputProduct()); },
      [] (MixerFixture& f)
      {
          ASSERT_EQ (f.mixer->getNumStereoMixes(), 9);
          ASSERT_EQ (f.input (0).getNumNodes(), 9);

          // Node 8 would feed outputs 16 and 17. The model stores its gain, and the solo and mute
          // that follow cause many crosspoints to be rewritten without touching these two.
          f.input (0).setNodeGain (8, 0.0);
          EXPECT_EQ (f.input (0).getNodeGain (8), 0.0);
          f.input (0).setSolo (true, false);
          f.input (1).setMute (true);
          for (auto& w : f.crosspointWrites())
              EXPECT_LT (w.output, 16) << "input " << w.input;

          f.clearLog();
          // Node 7 is the last one that is written, to outputs 14 and 15. Input 0 is the soloed
          // input, so its send goes out at the open level.
          f.input (0).setNodeGain (7, 0.0);
          expectCrosspoints (f, 0, { { 14, -6.0 }, { 15, -6.0 } });
      } },

    { "OutOfRangeMixesAndChannelsAreSkipped", simulated ("kiv4"),
      [] (MixerFixture& f)
      {
          // This model has one mix, six inputs and two outputs, so node 1, input 6 and output 2
          // are the first indices past the end, while -1 lies just below the start.
          f.input (0).setNodeGain (1, 0.0);
          f.input (0).setNodePan (-1, 0.0);
          f.input (0).pushNode (5);
          f.mixer->setTalkbackChannel (6);
          f.input (0).setChannelMode (4);
          EXPECT_EQ (f.mixer->getInputChannel (6), nullptr);
          EXPECT_EQ (f.mixer->getOutputChannel (2), nullptr);
          EXPECT_EQ (f.mixer->getLinkPartner (-1), nullptr);
          EXPECT_TRUE (f.mixer->isOutputActive (99));
          EXPECT_EQ (f.mixer->getTalkbackChannel(), -1);
          EXPECT_TRUE (f.sets().empty());
      } },
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EdgeCase. Without it a failure would print the raw bytes of the row.
void PrintTo (const EdgeCase& c, std::ostream* os)
{
    *os << c.name;
}

class MixerEdgeCase : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P (MixerEdgeCase, Holds)
{
    auto fixture = GetParam().make();
    // The fixture's constructor can end without a mixer when no interface could be simulated.
    // Stopping here keeps the case from using a null pointer.
    ASSERT_NE (fixture->mixer, nullptr);
    GetParam().check (*fixture);
}

// Names each test after its row, as in Mixer/MixerEdgeCase.Holds/NameRules, so that a single case
// can be picked with a filter.
INSTANTIATE_TEST_SUITE_P (Mixer, MixerEdgeCase, ::testing::ValuesIn (edgeCases),
                          [] (const ::testing::TestParamInfo<EdgeCase>& c) { return std::string (c.param.name); });
} // namespace
