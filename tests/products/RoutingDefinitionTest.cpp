/*
 * Pins down in tables how the three models turn a routing source into a device value, and which
 * output kinds, default sources, talkback codes and source lists they have. Each test runs its
 * rows through the common ProductRoutingDefinition interface, so the models differ only in data. A
 * source is a pair of type and index; its value depends on the model, the output and, on the KIV
 * 16, the unit.
 */
#include "products/Kiv4ProductDefinition.h"
#include "products/Kiv8ProductDefinition.h"
#include "products/KivRackProductDefinition.h"
#include "products/ProductRoutingDefinition.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using QoroTypes::RoutingSource;

const ProductRoutingDefinition& kiv8() { return Kiv8ProductDefinition::instance().getRoutingDefinition(); }
const ProductRoutingDefinition& kiv4() { return Kiv4ProductDefinition::instance().getRoutingDefinition(); }
const ProductRoutingDefinition& rack() { return KivRackProductDefinition::instance().getRoutingDefinition(); }

// The answer for an output without a default source. The entry for an unknown source is not the
// same: it holds {-1, 0}.
const RoutingSource none { -1, -1 };

::testing::AssertionResult sameSource (const RoutingSource& actual, const RoutingSource& expected)
{
    // A failure carries both pairs as type and index, since the table rows share one line in the
    // test log.
    if (actual == expected)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "{" << actual.type << ", " << actual.index << "} instead of {"
                                         << expected.type << ", " << expected.index << "}";
}
} // namespace

// The KIV 16 depends on the unit. Under 52 a stereo cue is 50 + 2 * index + side, so {3, 1} on
// output 5 gives 53, and a mono cue is 59 + index, 60 on both sides. Under 51 the main mix starts
// at 63 for output kinds 0 and 2 and at 67 for kind 1, so output 9 gives 67 + 1 = 68. Direct
// sources there follow the output alone: 7 gives 7, 8 gives 4.
TEST (RoutingDefinition, RoutingValues)
{
    struct Row
    {
        const char* model;
        const ProductRoutingDefinition& routing;
        int type, index, output;
        bool mono;
        int unit;
        int expected;
    };

    // On the desktop models side is output % 2. A KIV 8 direct source is 6 + index + side, so {0,
    // 2} on output 1 gives 9; a cue is 14 + 2 * index + side, so {3, 1} on output 3 gives 17. The
    // main mix ignores the index. An unknown type such as 9 falls back to the main mix, but type 4
    // gives -1. In C++ -1 % 2 is -1, hence 12 - 1 = 11 for output -1.
    const Row rows[] {
        // KIV 8: direct 6, main mix and alternative speakers 12, cue 14; mono and unit ignored.
        { "KIV 8", kiv8(), 0, 2, 0, false, 0, 8 },
        { "KIV 8", kiv8(), 0, 2, 1, false, 0, 9 },
        { "KIV 8", kiv8(), 0, 4, 4, true, 52, 10 },
        { "KIV 8", kiv8(), 3, 0, 4, false, 0, 14 },
        { "KIV 8", kiv8(), 3, 0, 5, false, 0, 15 },
        { "KIV 8", kiv8(), 3, 1, 3, true, 0, 17 },
        { "KIV 8", kiv8(), 1, 0, 0, false, 0, 12 },
        { "KIV 8", kiv8(), 1, 1, 3, false, 0, 13 },
        { "KIV 8", kiv8(), 2, 0, 2, false, 0, 12 },
        { "KIV 8", kiv8(), 5, 3, 1, false, 0, 9 }, // microphones take no side
        { "KIV 8", kiv8(), 5, 0, 0, false, 0, 6 },
        { "KIV 8", kiv8(), 4, 0, 0, false, 0, -1 },
        { "KIV 8", kiv8(), -1, -1, 1, false, 0, 13 },
        { "KIV 8", kiv8(), 9, 0, 0, false, 0, 12 },
        { "KIV 8", kiv8(), 1, 0, -1, false, 0, 11 }, // the side keeps the output's sign

        // KIV 4: direct 4, main mix 8, cue 10.
        { "KIV 4", kiv4(), 1, 0, 2, false, 0, 8 },
        { "KIV 4", kiv4(), 1, 0, 3, false, 0, 9 },
        { "KIV 4", kiv4(), 2, 0, 1, false, 0, 9 },
        { "KIV 4", kiv4(), 0, 2, 2, false, 0, 6 },
        { "KIV 4", kiv4(), 0, 2, 3, false, 0, 7 },
        { "KIV 4", kiv4(), 3, 1, 3, false, 0, 13 },
        { "KIV 4", kiv4(), 5, 1, 0, false, 0, 5 },
        { "KIV 4", kiv4(), 5, 1, 1, false, 0, 5 },
        { "KIV 4", kiv4(), 4, 0, 0, false, 0, -1 },
        { "KIV 4", kiv4(), -1, -1, 0, false, 0, 8 },

        // KIV 16, unit 52.
        { "KIV 16/52", rack(), 0, 22, 22, false, 52, 22 },
        { "KIV 16/52", rack(), 0, 22, 23, false, 52, 23 },
        { "KIV 16/52", rack(), 3, 1, 4, false, 52, 52 },
        { "KIV 16/52", rack(), 3, 1, 5, false, 52, 53 },
        { "KIV 16/52", rack(), 3, 1, 4, true, 52, 60 },
        { "KIV 16/52", rack(), 3, 1, 5, true, 52, 60 },
        { "KIV 16/52", rack(), 4, 0, 0, false, 52, -1 },
        { "KIV 16/52", rack(), 1, 0, 2, false, 52, 48 },
        { "KIV 16/52", rack(), 2, 0, 3, false, 52, 49 },
        { "KIV 16/52", rack(), 5, 0, 1, false, 52, 49 },
        { "KIV 16/52", rack(), -1, -1, 0, false, 52, 48 },

        // KIV 16, unit 51 (and any unit but 52).
        { "KIV 16/51", rack(), 1, 0, 8, false, 51, 67 },
        { "KIV 16/51", rack(), 1, 0, 9, false, 51, 68 },
        { "KIV 16/51", rack(), 1, 0, 0, false, 51, 63 },
        { "KIV 16/51", rack(), 1, 0, 1, false, 51, 64 },
        { "KIV 16/51", rack(), 1, 0, 12, false, 51, 63 }, // kind 2 like kind 0
        { "KIV 16/51", rack(), 2, 0, 2, false, 51, 65 },
        { "KIV 16/51", rack(), 2, 0, 3, false, 51, 66 },
        { "KIV 16/51", rack(), 2, 1, 3, false, 51, 68 },
        { "KIV 16/51", rack(), 0, 0, 13, false, 51, 9 },
        { "KIV 16/51", rack(), 0, 5, 7, false, 51, 7 }, // the index is not used
        { "KIV 16/51", rack(), 0, 5, 8, false, 51, 4 },
        { "KIV 16/51", rack(), 3, 2, 6, false, 51, 54 },
        { "KIV 16/51", rack(), 3, 2, 7, true, 51, 61 },
        { "KIV 16/51", rack(), 4, 0, 0, false, 51, 67 },
        { "KIV 16/51", rack(), 4, 0, 1, false, 51, 68 },
        { "KIV 16/51", rack(), 5, 3, 0, false, 51, 67 },
        { "KIV 16/51", rack(), -1, -1, 11, false, 51, 68 },
        { "KIV 16/0", rack(), 1, 0, 9, false, 0, 68 },
    };

    // The message names source and output because all rows fail at the same line; for the KIV 16
    // the unit is part of the model label.
    for (const auto& r : rows)
        EXPECT_EQ (r.routing.getRoutingValue (r.type, r.index, r.output, r.mono, (std::uint8_t) r.unit), r.expected)
            << r.model << " source {" << r.type << ", " << r.index << "} output " << r.output << (r.mono ? " mono" : " stereo");
}

TEST (RoutingDefinition, OutputKinds)
{
    struct Row
    {
        const char* model;
        const ProductRoutingDefinition& routing;
        int output, kind;
    };

    // Kinds are ranges of outputs: on the desktop models 0 and 1, then the rest; on the rack 0 to
    // 7, 8 to 11, then the rest. No output is refused: -1 gets the last kind, 1 on the KIV 8 and 2
    // on the rack.
    const Row rows[] {
        { "KIV 8", kiv8(), 0, 0 }, { "KIV 8", kiv8(), 1, 0 }, { "KIV 8", kiv8(), 2, 1 }, { "KIV 8", kiv8(), 5, 1 },
        { "KIV 8", kiv8(), -1, 1 },
        { "KIV 4", kiv4(), 0, 0 }, { "KIV 4", kiv4(), 1, 0 }, { "KIV 4", kiv4(), 3, 1 },
        { "KIV 16", rack(), 0, 0 }, { "KIV 16", rack(), 7, 0 }, { "KIV 16", rack(), 8, 1 }, { "KIV 16", rack(), 11, 1 },
        { "KIV 16", rack(), 12, 2 }, { "KIV 16", rack(), 27, 2 }, { "KIV 16", rack(), -1, 2 },
    };

    for (const auto& r : rows)
        EXPECT_EQ (r.routing.getOutputKind (r.output), r.kind) << r.model << " output " << r.output;
}

TEST (RoutingDefinition, DefaultSourcesAndNoneOutsideTheTables)
{
    struct Row
    {
        const char* model;
        const ProductRoutingDefinition& routing;
        int output, unit;
        RoutingSource expected;
    };

    // The first outputs of the desktop models take the main mix, {1, output % 2}, the others the
    // direct source of their own number. The KIV 16 goes by unit: 52 gives {0, 24 + output}, so 5
    // gives 29; 51 gives the main mix up to output 11, then {0, output - 12}, so 22 gives 10.
    // Units 50 and 0 give {0, 15}, even for output 40.
    const Row rows[] {
        { "KIV 8", kiv8(), 0, 51, { 1, 0 } }, { "KIV 8", kiv8(), 1, 0, { 1, 1 } }, { "KIV 8", kiv8(), 2, 0, { 1, 0 } },
        { "KIV 8", kiv8(), 3, 0, { 1, 1 } }, { "KIV 8", kiv8(), 4, 52, { 0, 4 } }, { "KIV 8", kiv8(), 5, 0, { 0, 5 } },
        { "KIV 8", kiv8(), 6, 0, none }, { "KIV 8", kiv8(), -1, 0, none },

        { "KIV 4", kiv4(), 0, 0, { 1, 0 } }, { "KIV 4", kiv4(), 1, 0, { 1, 1 } }, { "KIV 4", kiv4(), 2, 0, { 0, 2 } },
        { "KIV 4", kiv4(), 3, 0, { 0, 3 } }, { "KIV 4", kiv4(), 4, 0, none }, { "KIV 4", kiv4(), -1, 0, none },

        { "KIV 16", rack(), 0, 52, { 0, 24 } }, { "KIV 16", rack(), 5, 52, { 0, 29 } },
        { "KIV 16", rack(), 23, 52, { 0, 47 } }, { "KIV 16", rack(), 24, 52, none }, { "KIV 16", rack(), -1, 52, none },
        { "KIV 16", rack(), 0, 51, { 1, 0 } }, { "KIV 16", rack(), 1, 51, { 1, 1 } }, { "KIV 16", rack(), 10, 51, { 1, 0 } },
        { "KIV 16", rack(), 11, 51, { 1, 1 } }, { "KIV 16", rack(), 12, 51, { 0, 0 } }, { "KIV 16", rack(), 22, 51, { 0, 10 } },
        { "KIV 16", rack(), 27, 51, { 0, 15 } }, { "KIV 16", rack(), 28, 51, none }, { "KIV 16", rack(), -1, 51, none },
        { "KIV 16", rack(), 0, 50, { 0, 15 } }, { "KIV 16", rack(), 40, 0, { 0, 15 } },
    };

    for (const auto& r : rows)
        EXPECT_TRUE (sameSource (r.routing.getDefaultSource (r.output, (std::uint8_t) r.unit), r.expected))
            << r.model << " output " << r.output << " unit " << r.unit;
}

TEST (RoutingDefinition, TalkbackCodesAndNoneOutsideTheTables)
{
    struct Table
    {
        const char* model;
        const ProductRoutingDefinition& routing;
        std::vector<int> codes; // by layout row
    };

    // The two blocks swap places between layout and codes: rows 0 to 23 carry 24 to 47, rows 24 to
    // 33 carry 0 to 9.
    std::vector<int> rackCodes;
    for (int row = 0; row < 24; ++row)
        rackCodes.push_back (24 + row);
    for (int row = 24; row < 34; ++row)
        rackCodes.push_back (row - 24);

    // The desktop codes have a gap, from 3 to 6 on the KIV 8 and from 1 to 4 on the KIV 4, so a
    // row number can't serve as a code.
    const Table tables[] {
        { "KIV 8", kiv8(), { 0, 1, 2, 3, 6, 7, 8, 9 } },
        { "KIV 4", kiv4(), { 0, 1, 4, 5, 6, 7 } },
        { "KIV 16", rack(), rackCodes },
    };

    for (const auto& t : tables)
    {
        SCOPED_TRACE (t.model);
        const int size = (int) t.codes.size();

        for (int row = 0; row < size; ++row)
            EXPECT_EQ (t.routing.getTalkbackCode (row), t.codes[(size_t) row]) << "row " << row;

        // Both ends are tested. The -1 can't be mistaken for a code, as those start at 0.
        EXPECT_EQ (t.routing.getTalkbackCode (size), -1);
        EXPECT_EQ (t.routing.getTalkbackCode (-1), -1);
    }

    EXPECT_EQ (rack().getTalkbackCode (24), 0);  // "PC 1"
    EXPECT_EQ (rack().getTalkbackCode (0), 24);  // "Mic 1"
}

TEST (RoutingDefinition, SourceLists)
{
    struct Table
    {
        const char* model;
        const ProductRoutingDefinition& routing;
        std::vector<RoutingSourceEntry> sources;
    };

    // List order counts, and a name is no key: LOOP-BACK stands for both {0, 4} and {0, 5} on the
    // KIV 8. Only the KIV 16 has false flags: mono for the main mix and the alternative speakers,
    // directAllowed for the DAW entry.
    const Table tables[] {
        { "KIV 8", kiv8(),
          { { "MIC 1", { 5, 0 }, true, true }, { "MIC 2", { 5, 1 }, true, true }, { "MIC 3", { 5, 2 }, true, true },
            { "MIC 4", { 5, 3 }, true, true }, { "DAW 1", { 0, 0 }, true, true }, { "DAW 2", { 0, 1 }, true, true },
            { "DAW 3", { 0, 2 }, true, true }, { "DAW 4", { 0, 3 }, true, true }, { "LOOP-BACK", { 0, 4 }, true, true },
            { "LOOP-BACK", { 0, 5 }, true, true } } },
        { "KIV 4", kiv4(),
          { { "MIC 1", { 5, 0 }, true, true }, { "MIC 2", { 5, 1 }, true, true }, { "DAW 1", { 0, 0 }, true, true },
            { "DAW 2", { 0, 1 }, true, true }, { "LOOP-BACK", { 0, 2 }, true, true }, { "LOOP-BACK", { 0, 3 }, true, true } } },
        { "KIV 16", rack(),
          { { "MAIN\nMIX", { 1, 0 }, false, true }, { "ALT\nSPK", { 2, 0 }, false, true }, { "CUE\nA", { 3, 0 }, true, true },
            { "CUE\nB", { 3, 1 }, true, true }, { "CUE\nC", { 3, 2 }, true, true }, { "CUE\nD", { 3, 3 }, true, true },
            { "DAW\nTHRU", { 0, 0 }, true, false } } },
    };

    for (const auto& t : tables)
    {
        SCOPED_TRACE (t.model);
        // Bound by reference, as the last check in the loop compares addresses with findSource's
        // result; a copy of the list would fail it.
        const auto& actual = t.routing.getSources();
        // Ends the whole test on a mismatch, because the loop indexes both lists with one counter.
        ASSERT_EQ (actual.size(), t.sources.size());

        for (size_t i = 0; i < actual.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (actual[i].name, t.sources[i].name);
            EXPECT_TRUE (sameSource (actual[i].source, t.sources[i].source));
            EXPECT_EQ (actual[i].mono, t.sources[i].mono);
            EXPECT_EQ (actual[i].directAllowed, t.sources[i].directAllowed);

            // Every listed source is found as itself.
            EXPECT_EQ (&t.routing.findSource (t.sources[i].source), &actual[i]);
        }
    }
}

TEST (RoutingDefinition, UnknownSourcesAreInvalid)
{
    struct Row
    {
        const char* model;
        const ProductRoutingDefinition& routing;
        RoutingSource source;
    };

    // Some rows lie one step past a listed source, such as {0, 6} on the KIV 8 and {3, 4} on the
    // KIV 16. The main mix {1, 0} is unknown on the KIV 4 although getRoutingValue gives 8 for it
    // on output 2: a routing value doesn't put a source into the list.
    const Row rows[] {
        { "KIV 8", kiv8(), { 2, 0 } }, { "KIV 8", kiv8(), { 0, 6 } }, { "KIV 8", kiv8(), none },
        { "KIV 4", kiv4(), { 1, 0 } }, { "KIV 4", kiv4(), { 5, 2 } },
        { "KIV 16", rack(), { 3, 4 } }, { "KIV 16", rack(), { 0, 1 } }, { "KIV 16", rack(), { -1, 0 } },
    };

    for (const auto& r : rows)
    {
        SCOPED_TRACE (juce::String (r.model) + " {" + juce::String (r.source.type) + ", " + juce::String (r.source.index) + "}");
        const auto& entry = r.routing.findSource (r.source);
        // findSource returns a reference, so a miss yields this placeholder entry instead of null,
        // recognisable by its type of -1.
        EXPECT_EQ (entry.name, "INVALID");
        EXPECT_TRUE (sameSource (entry.source, { -1, 0 }));
        EXPECT_FALSE (entry.mono);
        EXPECT_FALSE (entry.directAllowed);
    }

    // The rack model has alternative speakers, the desktop models do not.
    EXPECT_EQ (rack().findSource ({ 2, 0 }).name, "ALT\nSPK");
}
