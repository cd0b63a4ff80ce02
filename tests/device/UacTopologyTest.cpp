// The descriptor parser on configurations built byte by byte, one table of fixtures.

#include "device/UacTopology.h"
#include "tests/device/ConfigurationFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace UacLib;
using testsupport::ConfigurationFixture;

namespace
{
constexpr uint16_t usbStreaming = 0x0101, lineConnector = 0x0603, speaker = 0x0301;

// Both members are functions, so the bytes are built and the checks run inside the test, not while
// the static table is set up.
struct TopologyFixture
{
    const char* name;
    std::function<ConfigurationFixture()> configuration;
    std::function<void (const UacTopology&)> expect;
};

// Collects ids in index order, so a comparison checks the order of the units as well as their
// number. The getter must not return null for an index below the count.
std::vector<int> idsOf (int count, std::function<UacUnitBase* (int)> get)
{
    std::vector<int> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back (get (i)->getId());
    return ids;
}

void PrintTo (const TopologyFixture& f, std::ostream* os)
{
    *os << f.name;
}

// Each row builds a configuration, lets the topology parse it and checks the result. The malformed
// rows share one rule: the parser keeps what came before the bad place and reads nothing beyond
// the bytes it was given.
const TopologyFixture fixtures[] = {
    { "SelectorUnitBetweenTwoFeatureUnitsIsSkipped",
      [] {
          // The chain is terminal 2, feature unit 10, selector unit 11, feature unit 12. Selector
          // units have no class in the topology, so unit 12 names a source that cannot be found
          // and its channel count falls to 0.
          return ConfigurationFixture().audioControl()
              .inputTerminal (2, lineConnector, 2).featureUnit (10, 2).selectorUnit (11, { 10 }).featureUnit (12, 11);
      },
      [] (const UacTopology& t) {
          EXPECT_EQ (idsOf (t.getNumFeatureUnits(), [&] (int i) { return t.getFeatureUnit (i); }), (std::vector<int> { 10, 12 }));
          EXPECT_EQ (t.findEntity (11), nullptr);
          EXPECT_EQ (t.getFeatureUnit (1)->getNumChannels(), 0) << "its source, the selector unit, is not in the topology";
      } },

    { "DescriptorsPastTheTotalLengthAreNotParsed",
      [] {
          // Closing the AudioControl part fixes its total length after the terminal. The three
          // descriptors added afterwards are well formed, and only their position keeps them out.
          return ConfigurationFixture().audioControl().inputTerminal (2, lineConnector, 2).endAudioControl()
              .featureUnit (30, 2).extensionUnit (58, 0, { 2 }, 2).outputTerminal (31, speaker, 2);
      },
      [] (const UacTopology& t) {
          EXPECT_EQ (t.getNumInputTerminals(), 1);
          // One zero for the sum is enough, as no count can be negative.
          EXPECT_EQ (t.getNumFeatureUnits() + t.getNumExtensionUnits() + t.getNumOutputTerminals(), 0);
          EXPECT_EQ (t.findEntity (30), nullptr);
      } },

    { "HeaderClaimingMoreThanItsInterfaceStopsAtTheNextInterface",
      [] {
          // A total length of 65535 is far more than the bytes that follow, so the next interface
          // descriptor has to end the walk.
          return ConfigurationFixture().audioControl (0xFFFF).inputTerminal (2, lineConnector, 2).clockSource (41)
              .streamingInterface (1, 2).streamingInterface (2, 2);
      },
      [] (const UacTopology& t) {
          // The streaming interfaces' general and format descriptors carry subtypes 1 and 2.
          EXPECT_EQ (t.getNumInputTerminals(), 1);
          // In an AudioControl interface subtype 1 is a header and subtype 2 an input terminal. A
          // walk that ran on into the streaming interfaces would count extra terminals and could
          // take a later descriptor for the header.
          ASSERT_NE (t.getHeader(), nullptr);
          EXPECT_EQ (t.getHeader()->getTotalLength(), 0xFFFF) << "still the AudioControl header";
          EXPECT_EQ (t.getNumClockSources(), 1);
      } },

    { "ClockEntitiesAreFoundOnlyAsClocks",
      [] {
          // Clock 2 shares its id with terminal 2, and 2 is also the selector's pin count. A
          // lookup that mixed clocks with units, or read the count as a pin, would therefore find
          // something real and show up here.
          return ConfigurationFixture().audioControl().clockSource (41).clockSource (44, 0).clockSource (2, 0)
              .clockSelector (40, { 41, 44 }).inputTerminal (2, lineConnector, 2);
      },
      [] (const UacTopology& t) {
          EXPECT_EQ (t.findEntity (41), nullptr);
          EXPECT_EQ (t.findEntity (40), nullptr);
          ASSERT_NE (t.findClockSource (41), nullptr);
          EXPECT_EQ (t.findClockSource (44), t.getClockSource (1));
          EXPECT_EQ (t.findClockSource (40), nullptr) << "a selector is no source";
          EXPECT_EQ (t.findEntity (2), t.getInputTerminal (0)) << "clock 2 does not hide terminal 2";

          auto* selector = t.getClockSelector (0);
          ASSERT_NE (selector, nullptr);
          EXPECT_EQ (selector->getClockSourceIdOnPin (1), 41);
          EXPECT_EQ (selector->getClockSourceIdOnPin (2), 44);
          EXPECT_EQ (selector->getClockSourceIdOnPin (3), 0);
          // Pins count from 1 and the count byte lies just before the first pin's byte, so an
          // unchecked pin 0 would land on it.
          EXPECT_EQ (selector->getClockSourceIdOnPin (0), 0) << "not the pin count, 2, read as a clock id";
      } },

    { "ExtensionUnitsWithOneIdAreToldApartByTheirCode",
      [] {
          return ConfigurationFixture().audioControl().inputTerminal (2, lineConnector, 2)
              .extensionUnit (54, 0, { 2 }, 2).extensionUnit (54, 1, { 2 }, 2);
      },
      [] (const UacTopology& t) {
          // Code first, then id. Both units are number 54, so the id alone could not choose
          // between them.
          EXPECT_EQ (t.findExtensionUnit (1, 54), t.getExtensionUnit (1));
          EXPECT_EQ (t.findExtensionUnit (0, 54), t.getExtensionUnit (0));
          EXPECT_EQ (t.findExtensionUnit (2, 54), nullptr);
          // Id 2 exists but is a terminal, and this lookup sees extension units only.
          EXPECT_EQ (t.findExtensionUnit (1, 2), nullptr);
      } },

    { "FeatureUnitsPassOnTheOutputsOfTheirSource",
      [] {
          // Channel counts run down the chain: mixer 60 gives 8 to unit 61, which gives 8 to unit
          // 62, while unit 63 takes the 4 of extension unit 58. The mixer's inputs are 6 + 4 from
          // terminals 1 and 2.
          return ConfigurationFixture().audioControl()
              .inputTerminal (1, usbStreaming, 6).inputTerminal (2, lineConnector, 4)
              .mixerUnit (60, { 1, 2, 99 }, 8).featureUnit (61, 60).featureUnit (62, 61)
              .extensionUnit (58, 0, { 2 }, 4).featureUnit (63, 58);
      },
      [] (const UacTopology& t) {
          EXPECT_EQ (t.getFeatureUnit (0)->getNumChannels(), 8);
          EXPECT_EQ (t.getFeatureUnit (1)->getNumChannels(), 8) << "through a chain of feature units";
          EXPECT_EQ (t.getFeatureUnit (2)->getNumChannels(), 4);
          EXPECT_EQ (t.getMixerUnit (0)->getTotalInputChannels(), 10) << "source 99 is unknown and adds nothing";
          // The unknown source still takes up a pin, though it adds no channels.
          EXPECT_EQ (t.getMixerUnit (0)->getNumInputPins(), 3);
          EXPECT_EQ (t.getExtensionUnit (0)->getTotalInputChannels(), 4);
      } },

    { "FeatureUnitsInACircleHaveNoChannels",
      [] {
          // Units 10 and 11 name each other and unit 12 names itself. Following sources without a
          // limit would never return, so a circle has to end in 0 channels, for the mixer fed by
          // it too.
          return ConfigurationFixture().audioControl()
              .featureUnit (10, 11).featureUnit (11, 10).featureUnit (12, 12).mixerUnit (60, { 10, 12 }, 2);
      },
      [] (const UacTopology& t) {
          for (int i = 0; i < t.getNumFeatureUnits(); ++i)
              EXPECT_EQ (t.getFeatureUnit (i)->getNumChannels(), 0);
          EXPECT_EQ (t.getMixerUnit (0)->getTotalInputChannels(), 0);
      } },

    { "ShortDescriptorsReadMissingBytesAsZero",
      [] {
          return ConfigurationFixture().audioControl()
              .raw ({ 5, 0x24, 2, 7, 0x03 })           // input terminal cut inside its type
              .raw ({ 4, 0x24, 9, 56 })                // extension unit without its code
              .raw ({ 4, 0x24, 10, 45 })               // clock source without attributes
              .raw ({ 5, 0x24, 4, 60, 9 })             // mixer unit claiming 9 pins it does not list
              .raw ({ 9, 0x24, 6, 13, 7, 0, 0, 0, 0 }) // feature unit without channel controls
              .raw ({ 3, 0x24, 3 });                   // output terminal without an id
      },
      [] (const UacTopology& t) {
          auto* in = t.getInputTerminal (0);
          ASSERT_NE (in, nullptr);
          EXPECT_EQ (in->getId(), 7);
          // Only the low byte 0x03 of the two-byte type is there. A field that is cut counts as
          // missing as a whole, so the result is 0 and not 3.
          EXPECT_EQ (in->getTerminalType(), 0);
          EXPECT_EQ (in->getNumChannels(), 0);
          EXPECT_EQ (in->getClockSourceId(), 0);
          EXPECT_EQ (t.getExtensionUnit (0)->getExtensionCode(), 0);
          EXPECT_EQ (t.findExtensionUnit (0, 56), t.getExtensionUnit (0));
          EXPECT_EQ (t.getClockSource (0)->getClockTypeName(), "EXTERNAL");
          // The channel count would follow the nine pins the unit claims, beyond its five bytes.
          EXPECT_EQ (t.getMixerUnit (0)->getNumChannels(), 0);
          EXPECT_EQ (t.getMixerUnit (0)->getTotalInputChannels(), 0);
          EXPECT_EQ (t.getFeatureUnit (0)->getNumChannels(), 0);
          // The nine bytes end with the master's bitmap, so channel 0 has none of its own.
          EXPECT_FALSE (t.getFeatureUnit (0)->isControlReadable (0, 3));
          EXPECT_EQ (t.getOutputTerminal (0)->getId(), 0);
          EXPECT_EQ (t.getOutputTerminal (0)->getNameIndex(), 3) << "the last byte, whatever it is";
      } },

    { "FeatureUnitControlBitmapsTellReadableAndWritable",
      [] {
          // Channel 0: input gain (bits 20-21) read only, phase inverter (bits 24-25) read and write.
          return ConfigurationFixture().audioControl().inputTerminal (2, lineConnector, 2)
              .featureUnit (10, 2, { 0x0000000F, (1u << 20) | (3u << 24) });
      },
      [] (const UacTopology& t) {
          // Each control has two bits, the lower for reading and the upper for writing. The input
          // gain holds 01 and so is readable only; the phase inverter holds 11 and is both.
          auto* fu = t.getFeatureUnit (0);
          EXPECT_TRUE (fu->isControlReadable (0, 3u << 20));
          EXPECT_TRUE (fu->isControlReadable (0, 1u << 20));
          EXPECT_FALSE (fu->isControlWritable (0, 3u << 20));
          EXPECT_TRUE (fu->isControlWritable (0, 1u << 25));
          EXPECT_FALSE (fu->isControlReadable (0, 3u << 0)) << "the master's bits are channel -1's";
          EXPECT_FALSE (fu->isControlReadable (1, 3u << 24)) << "no bitmap for channel 1";
          // An empty mask names no control and must not count as a match.
          EXPECT_FALSE (fu->isControlReadable (0, 0));
          EXPECT_FALSE (fu->isControlReadable (-1, 3));
      } },

    { "NoHeaderGivesAnEmptyTopology",
      [] {
          // An AudioControl interface descriptor with no class header after it. The units that
          // follow are valid in themselves but are not taken without a header.
          return ConfigurationFixture().raw ({ 9, 4, 0, 0, 0, 1, 1, 0x20, 0 })
              .inputTerminal (2, lineConnector, 2).featureUnit (10, 2).clockSource (41);
      },
      [] (const UacTopology& t) {
          EXPECT_EQ (t.getHeader(), nullptr);
          EXPECT_EQ (t.getNumInputTerminals() + t.getNumFeatureUnits() + t.getNumClockSources(), 0);
          // An index outside the list gives null, even when the list is empty.
          EXPECT_EQ (t.getInputTerminal (0), nullptr);
          EXPECT_EQ (t.findEntity (2), nullptr);
      } },

    { "ADescriptorRunningPastTheEndEndsTheWalk",
      [] {
          // The header claims 200 bytes, so its own length does not stop the walk here. The last
          // descriptor says 40 bytes where 6 are left, and must be dropped without being read.
          return ConfigurationFixture().audioControl (200).inputTerminal (2, lineConnector, 2)
              .raw ({ 40, 0x24, 6, 10, 2, 0 });
      },
      [] (const UacTopology& t) {
          EXPECT_EQ (t.getNumInputTerminals(), 1);
          EXPECT_EQ (t.getNumFeatureUnits(), 0);
      } },

    { "AZeroLengthDescriptorEndsTheWalk",
      [] {
          // A length of 0 would leave the walk on the same spot for ever. It has to end there,
          // although a good feature unit follows.
          return ConfigurationFixture().audioControl (200).inputTerminal (2, lineConnector, 2)
              .raw ({ 0, 0x24, 6 }).featureUnit (10, 2);
      },
      [] (const UacTopology& t) {
          EXPECT_EQ (t.getNumInputTerminals(), 1);
          EXPECT_EQ (t.getNumFeatureUnits(), 0);
      } },
};

class UacTopologyFixtures : public ::testing::TestWithParam<TopologyFixture>
{
};
} // namespace

TEST_P (UacTopologyFixtures, Parses)
{
    const auto configuration = GetParam().configuration().build();
    // No device is given, so the row's checks can use only what was parsed from the bytes.
    const UacTopology topology (*configuration, nullptr);
    GetParam().expect (topology);
}

INSTANTIATE_TEST_SUITE_P (Descriptors, UacTopologyFixtures, ::testing::ValuesIn (fixtures),
                          [] (const ::testing::TestParamInfo<TopologyFixture>& p) { return std::string (p.param.name); });

// A null device is accepted: the topology is then empty, counts are 0 and lookups give null.
TEST (UacTopology, WithoutADeviceIsEmpty)
{
    const UacTopology topology (nullptr);
    EXPECT_EQ (topology.getHeader(), nullptr);
    EXPECT_EQ (topology.getNumMixerUnits(), 0);
    EXPECT_EQ (topology.getMixerUnit (0), nullptr);
}
