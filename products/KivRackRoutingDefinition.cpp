/*
 * Tells, for two routing units, which source an output has by default, which value stands for a
 * chosen source and what kind an output is. A source is a type and an index: in the list below
 * type 1 is the main mix, 2 the alternative speakers, 3 a cue mix and 0 "DAW THRU". The tables are
 * built in the constructor and stay constant, while routing values are computed on each call.
 */
#include "products/KivRackRoutingDefinition.h"

namespace
{
constexpr int firstUnitOutputs = 28;
constexpr int secondUnitOutputs = 24;
constexpr int numMicAndDigitalInputs = 24; // layout rows 0 to 23; the playback inputs follow
constexpr int numPlaybackInputs = 10;

std::vector<QoroTypes::RoutingSource> makeFirstUnitDefaults()
{
    // Outputs 0 to 11 carry the main mix; the optical outputs carry playback channels 0 to 15.
    std::vector<QoroTypes::RoutingSource> table;

    // Output 5 gives { 1, 1 }, output 12 gives { 0, 0 } and the last one, 27, gives { 0, 15 }.
    for (int o = 0; o < firstUnitOutputs; ++o)
        table.push_back (o < 12 ? QoroTypes::RoutingSource { 1, o % 2 } : QoroTypes::RoutingSource { 0, o - 12 });

    return table;
}

std::vector<QoroTypes::RoutingSource> makeSecondUnitDefaults()
{
    std::vector<QoroTypes::RoutingSource> table;

    // Runs from { 0, 24 } for output 0 to { 0, 47 } for output 23.
    for (int o = 0; o < secondUnitOutputs; ++o)
        table.push_back ({ 0, 24 + o });

    return table;
}

std::vector<int> makeTalkbackCodes()
{
    // The monitor controller numbers the playback inputs first.
    std::vector<int> codes;

    // Swaps the two blocks: row 0, the first microphone, gets 24 and row 23 gets 47, while row 24,
    // the first playback input, gets 0 and row 33 gets 9.
    for (int row = 0; row < numMicAndDigitalInputs + numPlaybackInputs; ++row)
        codes.push_back (row < numMicAndDigitalInputs ? row + numMicAndDigitalInputs : row - numMicAndDigitalInputs);

    return codes;
}

std::vector<RoutingSourceEntry> makeSources()
{
    return { { "MAIN\nMIX", { 1, 0 }, false, true },
             { "ALT\nSPK", { 2, 0 }, false, true },
             { "CUE\nA", { 3, 0 }, true, true },
             { "CUE\nB", { 3, 1 }, true, true },
             { "CUE\nC", { 3, 2 }, true, true },
             { "CUE\nD", { 3, 3 }, true, true },
             { "DAW\nTHRU", { 0, 0 }, true, false } };
}

// In mono a cue has a single value, 59 to 62 for cues 0 to 3. In stereo it has two: cue 2 with p =
// 1 gives 50 + 4 + 1 = 55.
int cueValue (int index, int p, bool mono)
{
    return mono ? 59 + index : 50 + 2 * index + p;
}
} // namespace

KivRackRoutingDefinition::KivRackRoutingDefinition()
    : RoutingDefinitionBase (makeSources(), makeTalkbackCodes()),
      firstUnitDefaults (makeFirstUnitDefaults()),
      secondUnitDefaults (makeSecondUnitDefaults())
{
}

const QoroTypes::RoutingSource& KivRackRoutingDefinition::getDefaultSource (int output, std::uint8_t unitId) const
{
    if (unitId == secondRoutingUnit)
        return lookUp (secondUnitDefaults, output);

    if (unitId == firstRoutingUnit)
        return lookUp (firstUnitDefaults, output);

    // The table has 28 rows, so back() is valid here; it refers to { 0, 15 }.
    return firstUnitDefaults.back();
}

// Only cue mixes depend on mono. A unit other than 52 is handled as 51, where type 0 ignores the
// index and goes by the output: 5 stays 5 and 12 becomes 8.
int KivRackRoutingDefinition::getRoutingValue (int type, int index, int output, bool mono, std::uint8_t unitId) const
{
    const int p = parityOf (output);

    if (unitId == secondRoutingUnit)
    {
        switch (type)
        {
            case 0: return index + p;
            case 3: return cueValue (index, p, mono);
            case 4: return -1;
            default: return 48 + p;
        }
    }

    switch (type)
    {
        case 0: return output <= 7 ? output : output - 4; // the output's own channel
        // With p = 1 the main mix is 68 on outputs of kind 1 and 64 on the others.
        case 1: return (getOutputKind (output) == 1 ? 67 : 63) + p;
        case 2: return 65 + 2 * index + p;
        case 3: return cueValue (index, p, mono);
        default: return 67 + p;
    }
}

int KivRackRoutingDefinition::getOutputKind (int output) const
{
    // A negative output fails both range tests and so counts as kind 2.
    if (output >= 0 && output <= 7)
        return 0;

    if (output >= 8 && output <= 11)
        return 1;

    return 2;
}
