// The compact model's blend mixer against the simulated KIV 4.

#include "models/BlendMixerModel.h"

#include "device/UacStatus.h"
#include "tests/models/AllocationCounter.h"
#include "tests/models/ModelTestSupport.h"

#include <gtest/gtest.h>

using namespace modeltests;

namespace
{
// Drives a BlendMixerModel by hand against a simulated interface and checks both of its ends: the
// requests that reach the device log and what its listeners hear. The setters only write, and
// timerCallback reads the values back, so the tests set, tick, then look. The front panel changes
// values on the interface behind the model's back. The log and the recorder's lists keep growing
// until they are cleared, so each expectation covers everything since the last clear.
constexpr int unit = BlendMixerModel::unitId;

struct Recorder : BlendMixerModel::Listener
{
    void blendMixerLevelChanged (int parameter, int channel, const juce::var& level) override
    {
        levels.push_back ({ parameter, channel, level });
    }

    void blendMixerChanged (int parameter, const juce::var& value) override
    {
        // Channel 0 is a filler: blend and pan have no channel, but this way both lists share one
        // type.
        changes.push_back ({ parameter, 0, value });
    }

    HeardList levels, changes;
};

// The device comes first because the panel and the model are built from it. The destructor body
// runs while the recorder and the model both still exist, so the model is not left with a dead
// listener.
struct BlendMixer
{
    BlendMixer() : model (*device.topology, *device.definition) { device.clearLog(); }
    ~BlendMixer() { model.removeListener (&recorder); }

    /** Listens from now on, without the replay. */
    Recorder& listen()
    {
        // Adding a listener tells it blend and pan at once. Those two entries are dropped here, so
        // that a test sees only what its own ticks cause.
        model.addListener (&recorder);
        recorder.changes.clear();
        return recorder;
    }

    ModelInterface device { "kiv4" };
    FrontPanel panel { device };
    BlendMixerModel model;
    Recorder recorder;
};

// Counts the reads of the unit with request code 3 since the log was last cleared.
int memoryReads (const testsupport::OpenedInterface& device)
{
    int n = 0;
    for (auto& r : device.log())
        n += (! r.isSet && r.request == 3 && r.entity == unit) ? 1 : 0;
    return n;
}
} // namespace

TEST (BlendMixerModel, AValueNotYetReadIsAlwaysWrittenAndAKnownOneOnlyWhenItDiffers)
{
    using Setter = int (BlendMixerModel::*) (int);
    // Pointers to the setters let both controls go through the same steps, each on a fresh model.
    const struct { const char* name; Setter set; int selector; } controls[] = {
        { "blend", &BlendMixerModel::setBlend, BlendMixerModel::blend },
        { "monitor pan", &BlendMixerModel::setMonitorPan, BlendMixerModel::monitorPan },
    };

    for (auto& c : controls)
    {
        SCOPED_TRACE (c.name);
        BlendMixer b;

        // Before the first poll the cache's 0 is not what the interface holds.
        EXPECT_EQ ((b.model.*c.set) (0), UacLib::statusSuccess);
        // The second write of 0 must go out as well: a setter does not make the value known, only
        // a read does.
        EXPECT_EQ ((b.model.*c.set) (0), UacLib::statusSuccess);
        EXPECT_EQ (writesTo (b.device, unit), (std::vector<Write> { { unit, c.selector, 0, 0 }, { unit, c.selector, 0, 0 } }));

        (b.model.*c.set) (7);
        // This tick reads 7 back, and from here on the setter has a known value to compare with.
        b.model.timerCallback();
        b.device.clearLog();

        (b.model.*c.set) (7);
        EXPECT_TRUE (writes (b.device).empty()) << "7 was read back: writing it again changes nothing";

        (b.model.*c.set) (0);
        (b.model.*c.set) (0);
        EXPECT_EQ (writesTo (b.device, unit), (std::vector<Write> { { unit, c.selector, 0, 0 }, { unit, c.selector, 0, 0 } }))
            << "the cache still holds 7 until the next poll";
    }
}

TEST (BlendMixerModel, APollTellsBlendAndPanWhenTheyChangeAndEveryLevelEachTime)
{
    BlendMixer b;
    Recorder r;
    b.model.addListener (&r);
    // The replay comes before any read, so it gives the cache's initial zeros, blend first.
    EXPECT_EQ (r.changes, (HeardList { { 0, 0, 0 }, { 1, 0, 0 } }));
    r.changes.clear();

    b.model.setBlend (40);
    b.model.setMonitorPan (-10);
    b.model.timerCallback();
    // The second tick finds 40 and -10 again: it adds no change, but tells the levels once more.
    b.model.timerCallback();

    EXPECT_EQ (r.changes, (HeardList { { 0, 0, 40 }, { 1, 0, -10 } }));
    EXPECT_EQ (b.model.getBlend(), 40);
    EXPECT_EQ (b.model.getMonitorPan(), -10);

    // Two analogue inputs and four playback channels feed the unit: six levels per poll.
    ASSERT_EQ (b.model.getNumChannels(), 6);
    // One memory read fetches all six levels, so two ticks make two reads and twelve
    // notifications.
    EXPECT_EQ (memoryReads (b.device), 2);
    ASSERT_EQ (r.levels.size(), 12u);
    for (size_t i = 0; i < r.levels.size(); ++i)
    {
        EXPECT_EQ (r.levels[i].parameter, BlendMixerModel::channelLevel);
        EXPECT_EQ (r.levels[i].channel, (int) i % 6);
        EXPECT_TRUE (r.levels[i].value.isDouble());
        // Entries 6 to 11 come from the second tick, whose levels the model still holds: entry 8
        // is compared with getLevel (2).
        if (i >= 6)
        {
            EXPECT_EQ ((double) r.levels[i].value, b.model.getLevel ((int) i - 6));
        }
    }

    Recorder late;
    b.model.addListener (&late);
    EXPECT_EQ (late.changes, (HeardList { { 0, 0, 40 }, { 1, 0, -10 } }));
    EXPECT_TRUE (late.levels.empty()) << "levels are never replayed";

    // Both recorders are destroyed before the model, so they have to leave it first.
    b.model.removeListener (&late);
    b.model.removeListener (&r);
}

TEST (BlendMixerModel, AnInterfaceWithoutTheUnitGivesAModelThatSendsNothing)
{
    ModelInterface device ("kiv8");
    BlendMixerModel model (*device.topology, *device.definition);
    Recorder r;
    model.addListener (&r);

    model.setBlend (3);
    // With the unit present, an unread 0 would be written. The silence here therefore comes from
    // the missing unit, not from a match with the cache.
    model.setMonitorPan (0);
    model.timerCallback();

    EXPECT_EQ (model.getNumChannels(), 0);
    EXPECT_TRUE (device.log().empty());
    EXPECT_TRUE (r.levels.empty());
    model.removeListener (&r);
}

TEST (BlendMixerModel, AFailedReadEndsTheTick)
{
    const struct { const char* what; int selector; int readsAfter; int memoryReads; } cases[] = {
        { "blend", 0, 1, 0 },       // neither the pan nor the levels are read
        { "monitor pan", 1, 2, 0 }, // the levels are not read
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        BlendMixer b;
        auto& r = b.listen();

        b.panel.setInt (unit, 0, 0, 11);
        b.panel.setInt (unit, 1, 0, 22);
        // The failure hits one read only, and that read still counts: a failing pan gives two
        // reads, blend and pan.
        b.panel.failReads (unit, c.selector, 0);
        b.model.timerCallback();

        EXPECT_EQ ((int) reads (b.device).size(), c.readsAfter);
        EXPECT_EQ (memoryReads (b.device), c.memoryReads);
        EXPECT_TRUE (r.levels.empty());
        // When the pan fails, blend has already been read and told, so its 11 stays.
        EXPECT_EQ (r.changes, (c.selector == 0 ? HeardList {} : HeardList { { 0, 0, 11 } }));

        // The next tick starts again from blend and gets through to the levels.
        b.model.timerCallback();
        EXPECT_EQ (b.model.getBlend(), 11);
        EXPECT_EQ (b.model.getMonitorPan(), 22);
        EXPECT_EQ (r.levels.size(), 6u);
    }
}

TEST (BlendMixerModel, LevelWordsBecomeDecibelsFromSilenceToFullScale)
{
    BlendMixer b;
    auto& r = b.listen();

    b.panel.setLevels (unit, 0, { 0, 65535, 32768, 6554, 1, 65534 });
    b.model.timerCallback();

    // A word becomes 20 * log10 (word / 65535): 32768 gives about -6.02 dB and 1 about -96.33 dB.
    // Word 0 has no logarithm and is given as -128.
    const double expected[] = { -128.0, 0.0, 20.0 * std::log10 (32768.0 / 65535.0), 20.0 * std::log10 (6554.0 / 65535.0),
                                20.0 * std::log10 (1.0 / 65535.0), 20.0 * std::log10 (65534.0 / 65535.0) };
    ASSERT_EQ (r.levels.size(), 6u);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ (r.levels[(size_t) i].channel, i);
        EXPECT_NEAR ((double) r.levels[(size_t) i].value, expected[i], 1e-9) << i;
        EXPECT_NEAR (b.model.getLevel (i), expected[i], 1e-9);
    }

    b.model.timerCallback();
    EXPECT_EQ (r.levels.size(), 12u) << "unchanged levels are told at every poll";
}

TEST (BlendMixerModel, BlendAndPanTurnedOnTheInterfaceAreToldOnce)
{
    BlendMixer b;
    auto& r = b.listen();

    // Each value changes before its own tick, and the third tick finds nothing new, so two entries
    // are expected in all.
    b.panel.setInt (unit, 0, 0, 100);
    b.model.timerCallback();
    b.panel.setInt (unit, 1, 0, -100);
    b.model.timerCallback();
    b.model.timerCallback();

    EXPECT_EQ (r.changes, (HeardList { { 0, 0, 100 }, { 1, 0, -100 } }));

    b.device.clearLog();
    b.model.setBlend (100);
    b.model.setMonitorPan (-100);
    EXPECT_TRUE (writes (b.device).empty()) << "the interface holds these already";
}

TEST (BlendMixerModel, ATickAllocatesNothingOnceRunning)
{
    BlendMixer b;
    b.model.timerCallback();     // the first tick may find values to store
    b.model.timerCallback();

    // The counter starts after the warm-up, so the first ticks' allocations stay out of the
    // figure.
    modeltests::AllocationCounter allocations;
    for (int i = 0; i < 10; ++i)
        b.model.timerCallback();
    EXPECT_EQ (allocations.count(), 0u) << "allocations in ten ticks";
    EXPECT_GT (memoryReads (b.device), 0) << "the ticks read the levels";
}
