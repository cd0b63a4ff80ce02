// The simulated KIV 4, KIV 8 and KIV 16 parse into the units their models rely on.

#include "tests/device/OpenedInterface.h"

#include <gtest/gtest.h>

using namespace UacLib;
using testsupport::OpenedInterface;

namespace
{
// What one model's descriptors must contain. A count of 0 stands for a unit the model does not
// have, so the same checks run for every row.
struct ModelTopology
{
    const char* model;
    int inputControlChannels;     // XU 58
    int outputControlChannels;    // XU 59, 0 without it
    bool blendMixer;              // XU 56
    int routedOutputs;            // XU 51
    int recordRoutes;             // XU 52, 0 without it
    bool monitorController;       // XU 54, code 1
    int mixerInputs, mixerOutputs;
    int analogueInputs;           // the input feature unit's channels
    bool gainBoostReadable, polarityWritable;
    bool monitoredOutputs;        // a feature unit feeds output terminal 0
    bool optical;                 // input terminal 0x0201 and output terminal 0x0301
    // In descriptor order, which is also the order of the clock selector's pins.
    std::vector<int> clocks;
    bool clockSelector;
};

void PrintTo (const ModelTopology& m, std::ostream* os) { *os << m.model; }

const ModelTopology models[] = {
    //  model    58 59 56     51  52  54     mixer   ins boost  polarity monitored optical clocks                 selector
    { "kiv4",   2, 2, true,   4,  0, false,  6, 2,   2, false, false,   false,    false, { 41 },                 false },
    { "kiv8",   4, 0, false,  6,  0, true,  10, 4,   4, true,  true,    true,     false, { 41 },                 false },
    { "kiv16",  8, 0, false, 28, 24, true,  34, 10,  8, false, true,    true,     true,  { 41, 42, 43, 44, 45 }, true },
};

class SimulatedModelTopology : public ::testing::TestWithParam<ModelTopology>
{
};

// Turns a missing unit into 0 channels, so an absent unit and the table's 0 compare equal. A unit
// that is present but has no channels would look the same.
int channelsOf (const UacExtensionUnit* unit) { return unit != nullptr ? unit->getNumChannels() : 0; }
} // namespace

// Walks the parsed topology the way signals run, from a source's id to the unit that names it as
// its source, and compares what it finds with the model's row.
TEST_P (SimulatedModelTopology, HasTheUnitsOfItsModel)
{
    const auto& m = GetParam();
    OpenedInterface kiv (m.model);
    ASSERT_NE (kiv.topology, nullptr);
    const auto& t = *kiv.topology;

    // Vendor extension units, each id only theirs.
    EXPECT_EQ (channelsOf (t.findExtensionUnit (0, 58)), m.inputControlChannels);
    EXPECT_EQ (channelsOf (t.findExtensionUnit (0, 59)), m.outputControlChannels);
    EXPECT_EQ (t.findExtensionUnit (0, 56) != nullptr, m.blendMixer);
    EXPECT_EQ (channelsOf (t.findExtensionUnit (0, 51)), m.routedOutputs);
    EXPECT_EQ (channelsOf (t.findExtensionUnit (0, 52)), m.recordRoutes);
    // The code comes first and the id second. Unit 54 is looked up under code 1, and the next line
    // makes sure that no unit 54 answers to code 0.
    EXPECT_EQ (t.findExtensionUnit (1, 54) != nullptr, m.monitorController);
    EXPECT_EQ (t.findExtensionUnit (0, 54), nullptr);
    // An id the model lacks is fine. One that is found must not belong to a terminal or another
    // kind of unit, as a lookup by id alone would then return the wrong entity.
    for (int id : { 51, 52, 54, 56, 58, 59 })
    {
        if (auto* entity = t.findEntity (id))
        {
            EXPECT_NE (dynamic_cast<UacExtensionUnit*> (entity), nullptr) << "id " << id << " belongs to an extension unit";
        }
    }

    // Mixer units: every one sees all mixer inputs, fits its crosspoints in 8 bits and
    // is followed by a feature unit of its outputs.
    ASSERT_GT (t.getNumMixerUnits(), 0);
    // The outputs are summed over all mixer units, because a model may split them.
    int outputs = 0;
    for (int i = 0; i < t.getNumMixerUnits(); ++i)
    {
        auto* mixer = t.getMixerUnit (i);
        SCOPED_TRACE ("mixer unit " + std::to_string (mixer->getId()));
        EXPECT_EQ (mixer->getTotalInputChannels(), m.mixerInputs);
        // The last crosspoint has the highest number, so checking it covers the rest. One unit
        // with 34 inputs and 10 outputs would reach 33 x 10 + 9 = 339, past 255, which is why the
        // 10 outputs of the kiv16 cannot share a unit.
        EXPECT_GE (mixer->getCrosspointChannel (m.mixerInputs - 1, mixer->getNumChannels() - 1), 0);
        outputs += mixer->getNumChannels();

        // The first feature unit that names this mixer as its source; the search ends as soon as
        // one is found.
        const UacFeatureUnit* gains = nullptr;
        for (int f = 0; f < t.getNumFeatureUnits() && gains == nullptr; ++f)
            if (t.getFeatureUnit (f)->getSourceId() == mixer->getId())
                gains = t.getFeatureUnit (f);
        ASSERT_NE (gains, nullptr);
        EXPECT_EQ (gains->getNumChannels(), mixer->getNumChannels());
    }
    EXPECT_EQ (outputs, m.mixerOutputs);

    // The input feature unit: fed by the first input terminal that is not USB streaming,
    // which is analogue and comes before any optical one.
    const UacInputTerminal* analogue = nullptr;
    int opticalIndex = -1, analogueIndex = -1;
    for (int i = 0; i < t.getNumInputTerminals(); ++i)
    {
        const auto type = t.getInputTerminal (i)->getTerminalType();
        // 0x0101 is USB streaming. Only the first other terminal is taken, so an optical one
        // listed earlier would be picked by mistake and fail the check below.
        if (analogue == nullptr && type != 0x0101)
        {
            analogue = t.getInputTerminal (i);
            analogueIndex = i;
        }
        if (type == 0x0201 && opticalIndex < 0)
            opticalIndex = i;
    }
    ASSERT_NE (analogue, nullptr);
    EXPECT_NE (analogue->getTerminalType(), 0x0201);
    EXPECT_EQ (opticalIndex >= 0, m.optical);
    if (opticalIndex >= 0)
    {
        // Keeps the order that the search above depends on.
        EXPECT_LT (analogueIndex, opticalIndex);
    }

    const UacFeatureUnit* inputs = nullptr;
    for (int f = 0; f < t.getNumFeatureUnits() && inputs == nullptr; ++f)
        if (t.getFeatureUnit (f)->getSourceId() == analogue->getId())
            inputs = t.getFeatureUnit (f);
    ASSERT_NE (inputs, nullptr);
    EXPECT_EQ (inputs->getNumChannels(), m.analogueInputs);
    for (int n = 0; n < m.analogueInputs; ++n)
    {
        // Bit 20 is the read bit of the input gain and bit 25 the write bit of the phase inverter.
        // Channel n counts from 0 and leaves out the master.
        EXPECT_EQ (inputs->isControlReadable (n, 1u << 20), m.gainBoostReadable) << "input " << n;
        EXPECT_EQ (inputs->isControlWritable (n, 1u << 25), m.polarityWritable) << "input " << n;
    }

    // Outputs.
    ASSERT_GT (t.getNumOutputTerminals(), 0);
    // Goes backwards from the terminal to whatever feeds it; the cast then tells a feature unit
    // from any other source.
    auto* monitored = t.findEntity (t.getOutputTerminal (0)->getSourceId());
    EXPECT_EQ (dynamic_cast<UacFeatureUnit*> (monitored) != nullptr, m.monitoredOutputs);
    bool opticalOut = false;
    for (int i = 0; i < t.getNumOutputTerminals(); ++i)
        opticalOut = opticalOut || t.getOutputTerminal (i)->getTerminalType() == 0x0301;
    EXPECT_EQ (opticalOut, m.optical);

    // Clocks.
    std::vector<int> clocks;
    for (int i = 0; i < t.getNumClockSources(); ++i)
        clocks.push_back (t.getClockSource (i)->getId());
    EXPECT_EQ (clocks, m.clocks);
    EXPECT_EQ (t.getClockSource (0)->getClockTypeName(), "INTERNAL_PROGRAMMABLE");
    EXPECT_EQ (t.getNumClockSelectors(), m.clockSelector ? 1 : 0);
    // Null on the models without a selector, whose absence the count above has already checked.
    if (auto* selector = t.getClockSelector (0))
    {
        std::vector<int> pins;
        // Pins count from 1, so the loop includes the last number: on the kiv16 pin 1 gives 41 and
        // pin 5 gives 45.
        for (int p = 1; p <= selector->getNumInputPins(); ++p)
            pins.push_back (selector->getClockSourceIdOnPin (p));
        EXPECT_EQ (pins, m.clocks);
    }
}

INSTANTIATE_TEST_SUITE_P (Models, SimulatedModelTopology, ::testing::ValuesIn (models),
                          [] (const ::testing::TestParamInfo<ModelTopology>& p) { return std::string (p.param.model); });
