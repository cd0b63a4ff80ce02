// Metering: the mixer's level and clip memory read on every poll and handed to the
// channels and the input-control model, deterministically and on the real polling clock.

#include "device/PollingTimer.h"
#include "models/LevelConversion.h"
#include "tests/models/AllocationCounter.h"
#include "tests/models/MixerFixture.h"
#include "tests/models/TestProduct.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace
{
// The meter blocks are all read from this one unit, even on models with several mixer units.
constexpr uint8_t firstMixerUnit = 20;

// Lays the levels out as the interface's memory holds them, low byte first: 32768 becomes 0x00,
// 0x80.
std::vector<uint8_t> words (std::initializer_list<uint16_t> levels)
{
    std::vector<uint8_t> bytes;
    for (auto w : levels)
    {
        bytes.push_back ((uint8_t) (w & 0xFF));
        bytes.push_back ((uint8_t) (w >> 8));
    }
    return bytes;
}

/** The requests that reached the first mixer unit; the monitor controller's poll follows
    them on the models that have one. */
std::vector<KivSimRequest> meterRequests (const MixerFixture& f)
{
    std::vector<KivSimRequest> result;
    for (auto& r : f.kiv.log())
        if (r.entity == firstMixerUnit)
            result.push_back (r);
    return result;
}

void setMemory (const MixerFixture& f, int offset, const std::vector<uint8_t>& bytes)
{
    // The offset selects a block: 0 holds the input levels and 1 the output levels, two bytes per
    // channel; 2 holds the input clips and 3 the output clips, one byte per channel.
    ASSERT_EQ (kivsim_set_memory (f.kiv.serial.c_str(), firstMixerUnit, (uint8_t) offset, bytes.data(), (uint32_t) bytes.size()), 0u);
}

/** The latest meter level and clip state each channel heard. */
struct MeterLog : InputChannelModel::Listener, MixerOutputChannelModel::Listener, InputControlModel::Listener
{
    void inputChannelChanged (InputChannelModel* c, int parameter, const juce::var& value) override
    {
        // Other notifications, such as gain or mode, are ignored. Indexing a map creates the
        // channel's entry with its first value, so the size of a map is the number of channels
        // that heard something, and an empty map means none did.
        if (parameter == InputChannelModel::meterLevelParameter)
            inputLevels[c->getInputIndex()].push_back (value);
        else if (parameter == InputChannelModel::clipStateParameter)
            inputClips[c->getInputIndex()].push_back (value);
    }

    void outputChannelChanged (MixerOutputChannelModel* c, int parameter, const juce::var& value) override
    {
        if (parameter == MixerOutputChannelModel::meterLevelParameter)
            outputLevels[c->getOutputIndex()].push_back (value);
        else if (parameter == MixerOutputChannelModel::clipStateParameter)
            outputClips[c->getOutputIndex()].push_back (value);
    }

    void inputControlChanged (InputControlModel*, int parameter, int channel, const juce::var& value) override
    {
        if (parameter == InputControlModel::inputMeterLevel)
            inputControlLevels[channel].push_back (value);
    }

    void listenTo (const MixerFixture& f)
    {
        for (int i = 0; i < f.mixer->getNumInputChannels(); ++i)
            f.input (i).addListener (this);
        for (int o = 0; o < f.mixer->getNumOutputChannels(); ++o)
            f.output (o).addListener (this);
        if (f.inputControl != nullptr)
            f.inputControl->addListener (this);
        // Adding a listener replays values, among them an output's clip state. Clearing last makes
        // each list start with the first poll.
        clear();
    }

    void clear()
    {
        inputLevels.clear(), inputClips.clear(), outputLevels.clear(), outputClips.clear(), inputControlLevels.clear();
    }

    std::map<int, std::vector<juce::var>> inputLevels, inputClips, outputLevels, outputClips, inputControlLevels;
};

TEST (MixerMetering, LevelWordsBecomeDecibels)
{
    // The level is taken relative to full scale: 20 * log10 (32768 / 65535) is about -6.02 dB, and
    // 1 / 65535 gives about -96.33. Zero has no logarithm and maps to the -128 dB floor.
    EXPECT_EQ (LevelConversion::levelToDecibels (65535), 0.0);
    EXPECT_NEAR (LevelConversion::levelToDecibels (32768), -6.02, 0.005);
    EXPECT_NEAR (LevelConversion::levelToDecibels (1), -96.33, 0.005);
    EXPECT_EQ (LevelConversion::levelToDecibels (0), -128.0);
}

TEST (MixerMetering, EveryPollReadsFourBlocksAndHandsOnEveryLevelAndClip)
{
    MixerFixture f ("kiv8");
    MeterLog log;
    log.listenTo (f);

    setMemory (f, 0, words ({ 65535, 32768, 1, 0, 65535, 65535, 65535, 65535, 65535, 100 }));
    setMemory (f, 1, words ({ 0, 65535, 16384, 32768 }));
    // Any value other than zero counts as a clip: 1 and 0xFF here and 7 in the next block are all
    // reported as state 2, and zero as state 1.
    setMemory (f, 2, { 0, 1, 0, 0, 0, 0, 0, 0, 0, 0xFF });
    setMemory (f, 3, { 0, 0, 0, 7 });
    f.clearLog();

    f.mixer->poll();
    // The second poll finds the memory unchanged, which shows that levels are handed on without
    // comparing them with the last ones.
    f.mixer->poll();

    // Four memory reads of the first mixer unit per poll, nothing else of that unit.
    const auto requests = meterRequests (f);
    ASSERT_EQ (requests.size(), 8u);
    // Ten inputs and four outputs: 10 * 2 and 4 * 2 bytes of levels, then 10 and 4 bytes of clips.
    // The sequence repeats with the second poll, hence i % 4.
    const uint32_t lengths[] = { 20, 8, 10, 4 };
    for (size_t i = 0; i < requests.size(); ++i)
    {
        EXPECT_EQ (requests[i].isSet, 0);
        EXPECT_EQ (requests[i].entity, firstMixerUnit);
        EXPECT_EQ (requests[i].request, 3);
        EXPECT_EQ (requests[i].channel, i % 4) << "the offset";
        EXPECT_EQ (requests[i].length, lengths[i % 4]);
    }

    ASSERT_EQ (log.inputLevels[0].size(), 2u) << "handed on at every poll, changed or not";
    EXPECT_EQ ((double) log.inputLevels[0][1], 0.0);
    EXPECT_NEAR ((double) log.inputLevels[1][1], -6.02, 0.005);
    EXPECT_NEAR ((double) log.inputLevels[2][1], -96.33, 0.005);
    EXPECT_EQ ((double) log.inputLevels[3][1], -128.0);
    EXPECT_NEAR ((double) log.inputLevels[9][1], -56.3, 0.05);
    EXPECT_NEAR ((double) log.inputControlLevels[2].back(), -96.33, 0.005) << "the input-control model gets the same block";
    // Only the four analogue inputs are passed to the input-control model, although the block
    // holds ten levels.
    EXPECT_EQ (log.inputControlLevels.size(), 4u);

    EXPECT_EQ ((double) log.outputLevels[0].back(), -128.0);
    EXPECT_EQ ((double) log.outputLevels[1].back(), 0.0);
    EXPECT_NEAR ((double) log.outputLevels[2].back(), -12.04, 0.005);
    EXPECT_EQ (log.outputLevels[3].size(), 2u);

    for (int i = 0; i < 10; ++i)
        EXPECT_EQ ((int) log.inputClips[i].back(), i == 1 || i == 9 ? 2 : 1) << i;
    EXPECT_EQ ((int) log.outputClips[3].back(), 2);
    EXPECT_EQ ((int) log.outputClips[0].back(), 1);
    EXPECT_EQ (log.outputClips[0].size(), 2u);
}

TEST (MixerMetering, TheOutputBlocksCoverEveryMixerUnitsOutputs)
{
    MixerFixture f ("kiv16");
    MeterLog log;
    log.listenTo (f);

    // Ten words for the five two-output mixer units, read in one request to the first unit. Words
    // 8 and 9 belong to the fifth unit.
    setMemory (f, 1, words ({ 0, 0, 0, 0, 0, 0, 0, 0, 65535, 32768 }));
    setMemory (f, 3, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 });
    f.clearLog();
    f.mixer->poll();

    const auto requests = meterRequests (f);
    ASSERT_EQ (requests.size(), 4u);
    EXPECT_EQ (requests[1].length, 20u);
    EXPECT_EQ (requests[3].length, 10u);
    EXPECT_EQ ((double) log.outputLevels[8].back(), 0.0) << "cue D's meters live in the last mixer unit";
    EXPECT_NEAR ((double) log.outputLevels[9].back(), -6.02, 0.005);
    EXPECT_EQ ((int) log.outputClips[9].back(), 2);
    EXPECT_EQ ((int) log.outputClips[8].back(), 1);
}

TEST (MixerMetering, InputsWithoutALayoutRowGetNoMeters)
{
    // The layout decides how many channels the mixer offers: without rows 8 and 9 there are eight
    // inputs, while the mixer unit still has ten.
    auto rows = TestProduct::kiv8Rows();
    rows.erase (rows.begin() + 8, rows.begin() + 10); // no loop-back inputs
    const TestProduct product (rows, true, false);

    MixerFixture f ("kiv8", &product);
    ASSERT_EQ (f.mixer->getNumInputChannels(), 8);
    EXPECT_EQ (f.mixer->getNumOutputChannels(), 4);

    MeterLog log;
    log.listenTo (f);
    // The last two words have no channel to go to. Input 7 is given full scale so that a shift by
    // one position would show.
    setMemory (f, 0, words ({ 1, 1, 1, 1, 1, 1, 1, 65535, 65535, 65535 }));
    f.mixer->poll();

    EXPECT_EQ (log.inputLevels.size(), 8u);
    EXPECT_EQ ((double) log.inputLevels[7].back(), 0.0);
    EXPECT_EQ (f.kiv.log().at (0).length, 20u) << "the block still covers every input of the unit";
}

TEST (MixerMetering, AFailedReadSkipsOnlyItsOwnBlock)
{
    for (int failing = 0; failing < 4; ++failing)
    {
        MixerFixture f ("kiv8");
        MeterLog log;
        log.listenTo (f);
        setMemory (f, 0, words ({ 65535, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
        // Fails one read at the chosen offset, and just once, so that the second poll below goes
        // through.
        ASSERT_EQ (kivsim_fail_requests (f.kiv.serial.c_str(), KIVSIM_GET, firstMixerUnit, KIVSIM_ANY, failing, 1), 0u);

        f.mixer->poll();
        EXPECT_EQ (log.inputLevels.empty(), failing == 0) << failing;
        // The input-control levels come from the same block as the input levels, so the two are
        // lost together.
        EXPECT_EQ (log.inputControlLevels.empty(), failing == 0) << failing;
        EXPECT_EQ (log.outputLevels.empty(), failing == 1) << failing;
        EXPECT_EQ (log.inputClips.empty(), failing == 2) << failing;
        EXPECT_EQ (log.outputClips.empty(), failing == 3) << failing;
        // A failed request is logged as well, and the three other reads still take place.
        EXPECT_EQ (meterRequests (f).size(), 4u);

        log.clear();
        f.mixer->poll();
        EXPECT_EQ (log.inputLevels[0].size(), 1u) << "the next poll reads it again";
        EXPECT_EQ (log.outputClips[0].size(), 1u);
    }
}

TEST (MixerMetering, MovingLevelsReachAListenerOnThePollingClock)
{
    MixerFixture f ("kiv16");
    ASSERT_EQ (kivsim_set_levels_moving (f.kiv.serial.c_str(), 1), 0u);
    MeterLog log;
    log.listenTo (f);

    // The simulated levels now and then hold a 0 dB peak for 0.3 s: wait past it rather
    // than count on a fixed number of polls.
    const auto distinctInputLevels = [&] {
        // Equal level words convert to equal doubles, so the set counts different words and an
        // exact comparison does no harm.
        std::set<double> distinct;
        for (auto& v : log.inputLevels[0])
            distinct.insert ((double) v);
        return distinct.size();
    };

    // Polling runs on the message thread, so no level arrives until the message loop is run. Four
    // values on output 9, the last of this model, show that the timer keeps firing.
    f.mixer->startPolling();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return log.outputLevels[9].size() >= 4; }));
    // The result is not checked here because the expectation that follows reports a timeout with a
    // clearer message.
    runMessageLoopUntil ([&] { return distinctInputLevels() > 1; });
    EXPECT_GT (distinctInputLevels(), 1u) << "the simulated levels move";
    for (auto& [channel, levels] : log.inputLevels)
        for (auto& v : levels)
        {
            EXPECT_GE ((double) v, -128.0);
            EXPECT_LE ((double) v, 1.0);
        }
}
} // namespace

TEST (MixerMetering, APollAllocatesNothingOnceRunning)
{
    for (const char* model : { "kiv4", "kiv8", "kiv16" })
    {
        SCOPED_TRACE (model);
        MixerFixture f (model);
        // The first polls may size buffers, so they run before the counter exists. No listener is
        // attached either: one that stores values, such as MeterLog, would allocate by itself.
        f.mixer->poll();
        f.mixer->poll();

        modeltests::AllocationCounter allocations;
        for (int i = 0; i < 10; ++i)
            f.mixer->poll();
        EXPECT_EQ (allocations.count(), 0u) << "allocations in ten polls";
    }
}
