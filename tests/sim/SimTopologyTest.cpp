// The units each simulated model's AudioControl descriptors hold, walked from the
// configuration descriptor the driver returns and compared with the models' table.

#include "SimDriverFixture.h"

#include <map>
#include <numeric>
#include <set>

namespace
{
constexpr uint8_t inputTerminal = 2, outputTerminal = 3, mixerUnit = 4, featureUnit = 6, extensionUnit = 9,
                  clockSource = 10, clockSelector = 11;
constexpr uint16_t usbStreaming = 0x0101, opticalIn = 0x0201, opticalOut = 0x0301;

/** The AudioControl entities of a configuration, by id, in descriptor order. */
struct AudioControl
{
    struct Entity
    {
        uint8_t subtype;
        std::vector<uint8_t> bytes;

        uint8_t at (size_t i) const { return i < bytes.size() ? bytes[i] : 0; }
        uint16_t u16 (size_t i) const { return (uint16_t) (at (i) | at (i + 1) << 8); }
        uint32_t u32 (size_t i) const { return (uint32_t) u16 (i) | (uint32_t) u16 (i + 2) << 16; }
        uint8_t pins() const { return subtype == mixerUnit ? at (4) : subtype == extensionUnit ? at (6) : 0; }
        uint8_t pin (size_t i) const { return at ((subtype == mixerUnit ? 5 : 7) + i); }
        uint8_t channelsField() const { return subtype == inputTerminal ? at (8) : at ((subtype == mixerUnit ? 5u : 7u) + pins()); }
    };

    std::vector<uint8_t> order;
    std::map<uint8_t, Entity> byId;
    std::vector<uint8_t> duplicates;

    explicit AudioControl (const std::vector<uint8_t>& config)
    {
        size_t at = 0, end = 0;
        for (; at + 2 < config.size() && config[at] >= 2; at += config[at])
            if (config[at + 1] == 0x24 && config[at + 2] == 1)
            {
                end = at + (size_t) (config[at + 6] | config[at + 7] << 8);
                break;
            }

        for (at += config[at]; at < end && at + 3 < config.size() && config[at] >= 4; at += config[at])
        {
            Entity e { config[at + 2], std::vector<uint8_t> (config.begin() + (long) at, config.begin() + (long) (at + config[at])) };
            const auto id = config[at + 3];
            if (! byId.emplace (id, e).second)
                duplicates.push_back (id);
            order.push_back (id);
        }
    }

    const Entity* find (uint8_t id) const
    {
        auto it = byId.find (id);
        return it != byId.end() ? &it->second : nullptr;
    }

    std::vector<uint8_t> idsOf (uint8_t subtype) const
    {
        std::vector<uint8_t> ids;
        for (auto id : order)
            if (byId.at (id).subtype == subtype)
                ids.push_back (id);
        return ids;
    }

    /** Channels an entity puts out; feature units and output terminals carry their source's. */
    unsigned channels (uint8_t id, int depth = 0) const
    {
        const auto* e = find (id);
        if (e == nullptr || depth > 64)
            return 0;
        if (e->subtype == featureUnit)
            return channels (e->at (4), depth + 1);
        if (e->subtype == outputTerminal)
            return channels (e->at (7), depth + 1);
        return e->channelsField();
    }

    /** The terminal a unit's signal starts at, following the first source of each unit. */
    const Entity* origin (uint8_t id, int depth = 0) const
    {
        const auto* e = find (id);
        if (e == nullptr || depth > 64 || e->subtype == inputTerminal)
            return e;
        const uint8_t source = e->subtype == featureUnit ? e->at (4) : e->pins() > 0 ? e->pin (0) : 0;
        return origin (source, depth + 1);
    }
};

struct ExtensionUnit
{
    uint8_t id;
    uint16_t code;
    unsigned channels; // 0: not fixed by the table
};

struct ModelTable
{
    const char* model;
    std::vector<ExtensionUnit> extensionUnits;
    std::vector<unsigned> mixerPinChannels; // per input pin, in channel-layout order
    unsigned mixerOutputs;                  // all mixer units together
    unsigned analogueInputs;
    bool inputGain, phaseInverter;          // on every channel of the input feature unit
    bool monitoredFeatureUnit;              // a feature unit feeds output terminal 0
    bool optical;
    std::vector<uint8_t> clocks;
    bool clockSelector;
};

const ModelTable tables[] = {
    { "kiv4", { { 58, 0, 2 }, { 59, 0, 2 }, { 56, 0, 0 }, { 51, 0, 4 } }, { 2, 4 }, 2, 2, false, false, false, false, { 41 }, false },
    { "kiv8", { { 58, 0, 4 }, { 51, 0, 6 }, { 54, 1, 0 } }, { 4, 6 }, 4, 4, true, true, true, false, { 41 }, false },
    { "kiv16", { { 58, 0, 8 }, { 51, 0, 28 }, { 52, 0, 24 }, { 54, 1, 0 } }, { 8, 16, 10 }, 10, 8, false, true, true, true,
      { 41, 42, 43, 44, 45 }, true },
};

class SimTopology : public SimDriverFixture, public ::testing::WithParamInterface<ModelTable> {};

TEST_P (SimTopology, DescriptorsHoldExactlyTheUnitsOfTheModelsTable)
{
    const auto& t = GetParam();
    auto h = openSerial (sim.plug (t.model));
    ASSERT_NE (nullptr, h);
    const AudioControl ac (configuration (h));

    EXPECT_TRUE (ac.duplicates.empty()) << "an id is used twice";

    // Extension units: exactly the table's, with their codes and channels; their ids
    // belong to nothing else.
    std::set<uint8_t> expectedXus;
    for (auto& x : t.extensionUnits)
    {
        SCOPED_TRACE ((int) x.id);
        expectedXus.insert (x.id);
        const auto* e = ac.find (x.id);
        ASSERT_NE (nullptr, e);
        EXPECT_EQ (extensionUnit, e->subtype);
        EXPECT_EQ (x.code, e->u16 (4));
        if (x.channels != 0)
        {
            EXPECT_EQ (x.channels, e->channelsField());
        }
    }
    const auto xus = ac.idsOf (extensionUnit);
    EXPECT_EQ (expectedXus, std::set<uint8_t> (xus.begin(), xus.end()));
    for (uint8_t reserved : { 51, 52, 54, 56, 58, 59 })
        if (auto* e = ac.find (reserved))
        {
            EXPECT_EQ (extensionUnit, e->subtype) << (int) reserved;
        }

    // Mixer units: every one has the same input pins, in channel-layout order, an 8-bit
    // crosspoint channel, and a feature unit after it with its output channels.
    const auto mixers = ac.idsOf (mixerUnit);
    ASSERT_FALSE (mixers.empty());
    unsigned outputs = 0;
    for (auto id : mixers)
    {
        SCOPED_TRACE ((int) id);
        const auto& m = ac.byId.at (id);
        std::vector<unsigned> pinChannels;
        for (size_t p = 0; p < m.pins(); ++p)
            pinChannels.push_back (ac.channels (m.pin (p)));
        EXPECT_EQ (t.mixerPinChannels, pinChannels);

        const auto ins = std::accumulate (pinChannels.begin(), pinChannels.end(), 0u);
        EXPECT_LE (ins * m.channelsField(), 256u) << "crosspoint channels beyond 8 bits";
        outputs += m.channelsField();

        const auto fus = ac.idsOf (featureUnit);
        const auto after = std::find_if (fus.begin(), fus.end(), [&] (uint8_t f) { return ac.byId.at (f).at (4) == id; });
        ASSERT_NE (fus.end(), after) << "no feature unit after the mixer unit";
        EXPECT_EQ (m.channelsField(), ac.channels (*after));
    }
    EXPECT_EQ (t.mixerOutputs, outputs);

    // The mixer's pins start at the analogue inputs, then the optical ones, then playback.
    const auto& firstMixer = ac.byId.at (mixers[0]);
    std::vector<uint16_t> pinTerminals;
    for (size_t p = 0; p < firstMixer.pins(); ++p)
        pinTerminals.push_back (ac.origin (firstMixer.pin (p))->u16 (4));
    ASSERT_FALSE (pinTerminals.empty());
    EXPECT_NE (usbStreaming, pinTerminals.front());
    EXPECT_NE (opticalIn, pinTerminals.front());
    EXPECT_EQ (usbStreaming, pinTerminals.back());
    EXPECT_EQ (t.optical, std::count (pinTerminals.begin(), pinTerminals.end(), opticalIn) == 1);

    // The input feature unit: on the first input terminal that is not USB streaming, which
    // is the analogue one and comes before any optical one.
    const auto its = ac.idsOf (inputTerminal);
    const auto analogue = std::find_if (its.begin(), its.end(), [&] (uint8_t id) { return ac.byId.at (id).u16 (4) != usbStreaming; });
    ASSERT_NE (its.end(), analogue);
    EXPECT_NE (opticalIn, ac.byId.at (*analogue).u16 (4));
    EXPECT_EQ (t.analogueInputs, ac.channels (*analogue));

    const auto fus = ac.idsOf (featureUnit);
    const auto inputFu = std::find_if (fus.begin(), fus.end(), [&] (uint8_t f) { return ac.byId.at (f).at (4) == *analogue; });
    ASSERT_NE (fus.end(), inputFu);
    EXPECT_EQ (t.analogueInputs, ac.channels (*inputFu));
    for (unsigned ch = 1; ch <= t.analogueInputs; ++ch)
    {
        const auto controls = ac.byId.at (*inputFu).u32 (5 + 4 * ch);
        EXPECT_EQ (t.inputGain, (controls >> 20 & 1) != 0) << "input gain readable, channel " << ch;
        EXPECT_EQ (t.phaseInverter, (controls >> 25 & 1) != 0) << "phase inverter writable, channel " << ch;
    }

    // Output terminal 0 (the first) and the optical terminals.
    const auto ots = ac.idsOf (outputTerminal);
    ASSERT_FALSE (ots.empty());
    const auto* monitored = ac.find (ac.byId.at (ots[0]).at (7));
    ASSERT_NE (nullptr, monitored);
    EXPECT_EQ (t.monitoredFeatureUnit, monitored->subtype == featureUnit);

    auto countType = [&] (const std::vector<uint8_t>& ids, uint16_t type)
    {
        return std::count_if (ids.begin(), ids.end(), [&] (uint8_t id) { return ac.byId.at (id).u16 (4) == type; });
    };
    EXPECT_EQ (t.optical ? 1 : 0, countType (its, opticalIn));
    EXPECT_EQ (t.optical ? 1 : 0, countType (ots, opticalOut));
    if (t.optical)
    {
        EXPECT_LT (std::find (its.begin(), its.end(), *analogue),
                   std::find_if (its.begin(), its.end(), [&] (uint8_t id) { return ac.byId.at (id).u16 (4) == opticalIn; }));
    }

    // Clocks: the sources, and a selector over all of them.
    EXPECT_EQ (t.clocks, ac.idsOf (clockSource));
    const auto selectors = ac.idsOf (clockSelector);
    ASSERT_EQ (t.clockSelector ? 1u : 0u, selectors.size());
    if (t.clockSelector)
    {
        const auto& s = ac.byId.at (selectors[0]);
        EXPECT_EQ (std::vector<uint8_t> (s.bytes.begin() + 5, s.bytes.begin() + 5 + s.at (4)), t.clocks);
    }
}

INSTANTIATE_TEST_SUITE_P (Models, SimTopology, ::testing::ValuesIn (tables),
                          [] (const ::testing::TestParamInfo<ModelTable>& i) { return std::string (i.param.model); });
} // namespace
