// Routing models of the simulated interfaces: the bytes written to the routing units and
// the listeners' calls.

#include "models/SystemModel.h"

#include "products/ProductDefinition.h"
#include "tests/models/ModelTestSupport.h"

#include <gtest/gtest.h>

using namespace modeltests;

namespace
{
// Keeps the sender of each callback, so a test can check both how often it was told and by which
// pair. Adding a listener already triggers a callback, so calls must be cleared before a test
// counts the effects of its own changes.
struct Recorder : RoutingModel::Listener
{
    void routingChanged (RoutingModel* m) override { calls.push_back (m); }
    std::vector<RoutingModel*> calls;
};

struct Routing
{
    // The model takes the topology and definition by reference, so device is declared first: it is
    // built before system and destroyed after it. Building the model already writes the default
    // routes. Clearing the log leaves a test with its own writes alone.
    explicit Routing (const std::string& name) : device (name), system (nullptr, *device.topology, *device.definition)
    {
        device.clearLog();
    }

    ModelInterface device;
    SystemModel system;
};

// Reduces a value to the byte that goes over the wire, so an unroutable source compares equal to
// 0xFF whether the model holds 255 or -1, as -1 & 0xFF is 255.
int64_t byteOf (int64_t value) { return value & 0xFF; }
} // namespace

TEST (RoutingModel, EachUnitGetsAPairPerTwoOutputsWithItsDefaultWritten)
{
    // Built by hand because Routing clears the log, and the default writes made during
    // construction are what this test examines.
    ModelInterface device ("kiv16");
    SystemModel system (nullptr, *device.topology, *device.definition);

    // A pair drives two outputs, so 14 pairs must give 28 writes on unit 51 and 12 pairs 24 writes
    // on unit 52.
    EXPECT_EQ (system.getNumRoutingModels (51), 14);
    EXPECT_EQ (system.getNumRoutingModels (52), 12);

    const auto toUnit51 = writesTo (device, 51);
    const auto toUnit52 = writesTo (device, 52);
    ASSERT_EQ (toUnit51.size(), 28u);
    ASSERT_EQ (toUnit52.size(), 24u);

    // Main mix on outputs 0 to 7 (kind 0) and 8 to 11 (kind 1), then playback channels.
    const struct { size_t output; int64_t value; } unit51[] = { { 0, 63 }, { 1, 64 }, { 8, 67 }, { 9, 68 }, { 12, 8 }, { 13, 9 }, { 27, 23 } };
    // The log is indexed by output, which also proves that the defaults are written in output
    // order. In the playback rows the value is the output minus 4: 12 gives 8 and 27 gives 23.
    for (auto& c : unit51)
        EXPECT_EQ (toUnit51[c.output], (Write { 51, 6, (int) c.output, c.value }));

    // Unit 52 has an offset of its own: both checked outputs get the output plus 24, so 0 gives 24
    // and 23 gives 47.
    EXPECT_EQ (toUnit52[0], (Write { 52, 6, 0, 24 }));
    EXPECT_EQ (toUnit52[23], (Write { 52, 6, 23, 47 }));

    // This pair was written as 8 and 9 above, yet its source index is 0: getSource returns the
    // source, not the value sent to the unit.
    EXPECT_EQ (system.getRoutingModel (12)->getSource(), (QoroTypes::RoutingSource { 0, 0 }));
    EXPECT_TRUE (system.getRoutingModel (12)->isStereo());
}

TEST (RoutingModel, PairsAreFoundByOutputOnTheRecordUnitWhenThereIsOne)
{
    Routing kiv16 ("kiv16");
    auto* pair = kiv16.system.getRoutingModelForOutput (22);
    ASSERT_NE (pair, nullptr);
    EXPECT_EQ (pair->getUnitId(), 52);
    EXPECT_EQ (pair->getLeftOutput(), 22);
    EXPECT_EQ (pair->getRightOutput(), 23);
    EXPECT_EQ (kiv16.system.getRoutingModelForOutput (24), nullptr);
    // A lookup by plain index goes to unit 51 although the lookup by output above went to unit 52.
    // With 14 pairs its last output is 27, so 28 is the first index that gives null.
    EXPECT_EQ (kiv16.system.getRoutingModel (22)->getUnitId(), 51);
    EXPECT_EQ (kiv16.system.getRoutingModel (28), nullptr);
    EXPECT_EQ (kiv16.system.getRoutingModel (-1), nullptr);

    Routing kiv8 ("kiv8");
    // An odd output finds the pair that starts one below it, so output 5 must return the very
    // object that index 4 returns.
    EXPECT_EQ (kiv8.system.getRoutingModelForOutput (5), kiv8.system.getRoutingModel (4));
    EXPECT_EQ (kiv8.system.getRoutingModelForOutput (5)->getUnitId(), 51);
    EXPECT_EQ (kiv8.system.getRoutingModelForOutput (6), nullptr);
}

TEST (RoutingModel, EveryChangeIsWrittenLeftThenRightAndToldToEveryListenerOnce)
{
    Routing kiv16 ("kiv16");
    auto& pair = *kiv16.system.getRoutingModelForOutput (4); // unit 52, outputs 4 and 5
    Recorder a, b;

    pair.addListener (&a);
    pair.addListener (&b);
    pair.addListener (nullptr);
    // a hears its own arrival and then that of b, b hears its own, and the null listener causes no
    // call at all.
    EXPECT_EQ (a.calls, (std::vector<RoutingModel*> { &pair, &pair })) << "adding a listener tells every listener";
    EXPECT_EQ (b.calls, (std::vector<RoutingModel*> { &pair }));
    a.calls.clear(), b.calls.clear();

    // In stereo the right value is the left plus one while both sources read the same. Split
    // sources use other values: { 3, 1 } is 52 as a stereo source but 60 on its own.
    const struct { const char* what; bool stereo; QoroTypes::RoutingSource left, right; int64_t leftValue, rightValue; } cases[] = {
        { "cue B in stereo", true, { 3, 1 }, { 3, 1 }, 52, 53 },
        { "cue B and cue C alone", false, { 3, 1 }, { 3, 2 }, 60, 61 },
        { "playback 22 in stereo", true, { 0, 22 }, { 0, 22 }, 22, 23 },
        { "nothing routable", true, { 4, 0 }, { 4, 0 }, 0xFF, 0xFF },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        kiv16.device.clearLog();
        if (c.stereo)
            pair.setSource (c.left.type, c.left.index);
        else
            pair.setSources (c.left.type, c.left.index, c.right.type, c.right.index);

        EXPECT_EQ (writes (kiv16.device), (std::vector<Write> { { 52, 6, 4, c.leftValue }, { 52, 6, 5, c.rightValue } }));
        EXPECT_EQ (pair.isStereo(), c.stereo);
        EXPECT_EQ (pair.getSource(), c.left);
        EXPECT_EQ (pair.getRightSource(), c.right);
        EXPECT_EQ (byteOf (pair.getLastLeftValue()), c.leftValue);
        EXPECT_EQ (a.calls.size(), 1u);
        EXPECT_EQ (b.calls.size(), 1u);
        a.calls.clear(), b.calls.clear();
    }

    kiv16.device.clearLog();
    pair.resetToDefault();
    // The default of this pair follows the rule of unit 52: output 4 plus 24 is 28.
    EXPECT_EQ (writes (kiv16.device), (std::vector<Write> { { 52, 6, 4, 28 }, { 52, 6, 5, 29 } }));
    EXPECT_EQ (pair.getSource(), (QoroTypes::RoutingSource { 0, 28 }));

    // The recorders were declared after kiv16 and are destroyed before it, so they leave the list
    // while both sides exist.
    pair.removeListener (&a);
    pair.removeListener (&b);
}

TEST (RoutingModel, TheDesktopModelsWriteTheirOwnArithmetic)
{
    // The value depends on the model as well as the source: { 0, 2 } on kiv8 and { 1, 0 } on kiv4
    // both come out as 8.
    const struct { const char* model; int output; QoroTypes::RoutingSource source; int64_t left, right; } cases[] = {
        { "kiv8", 0, { 0, 2 }, 8, 9 },
        { "kiv8", 4, { 3, 0 }, 14, 15 },
        { "kiv8", 2, { 4, 0 }, 0xFF, 0xFF },
        { "kiv4", 2, { 1, 0 }, 8, 9 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.model << " output " << c.output);
        Routing r (c.model);
        auto* pair = r.system.getRoutingModel (c.output);
        ASSERT_NE (pair, nullptr);
        EXPECT_EQ (pair->getOutputKind(), c.output < 2 ? 0 : 1);
        EXPECT_EQ (pair->isOutputKind1(), c.output >= 2);

        pair->setSource (c.source.type, c.source.index);
        EXPECT_EQ (writes (r.device), (std::vector<Write> { { 51, 6, c.output, c.left }, { 51, 6, c.output + 1, c.right } }));
    }
}
