// The input-control model against simulated interfaces: what it reads, writes and tells
// its listeners.

#include "models/InputControlModel.h"

#include "device/UacStatus.h"
#include "tests/device/ConfigurationFixture.h"
#include "tests/models/AllocationCounter.h"
#include "tests/models/ModelTestSupport.h"
#include "tests/support/DebugCapture.h"

#include <gtest/gtest.h>

#include <utility>

using namespace modeltests;

namespace
{
// Runs an InputControlModel against simulated interfaces and checks the requests it sends, the
// state it caches and what it tells its listeners. A setter writes to the unit and leaves the
// cache alone; poll reads the values back, stores them and tells what changed. The tests therefore
// set or turn a control, poll, then compare, often with a second poll to show that a change is
// told once. Meter levels take another path: updateMeters gets them as a block of 16-bit words and
// sends no request. The request log and the heard list grow until cleared.
constexpr int unit = InputControlModel::unitId;

struct Recorder : InputControlModel::Listener
{
    void inputControlChanged (InputControlModel* m, int parameter, int channel, const juce::var& value) override
    {
        EXPECT_EQ (m, model);
        heard.push_back ({ parameter, channel, value });
    }

    // Set this before addListener: the replay calls the listener at once, and each call is
    // compared with this pointer.
    InputControlModel* model = nullptr;
    HeardList heard;
};

/** A model on a freshly opened interface, with the request log cleared. */
struct InputControl
{
    // The model is built from the device's topology, so the device has to be declared before it.
    explicit InputControl (const std::string& name) : device (name), model (*device.topology)
    {
        recorder.model = &model;
        device.clearLog();
    }

    ModelInterface device;
    InputControlModel model;
    Recorder recorder;
};

// Packs each word low byte first, the order updateMeters expects: 6554 is 0x199A and becomes 9A
// 19.
juce::MemoryBlock levelBlock (std::initializer_list<uint16_t> words)
{
    juce::MemoryBlock block;
    for (auto w : words)
    {
        const uint8_t bytes[] = { (uint8_t) w, (uint8_t) (w >> 8) };
        block.append (bytes, 2);
    }
    return block;
}
} // namespace

TEST (InputControlModel, TakesItsInputCountFromTheUnitAndLogsIt)
{
    const struct { const char* model; int inputs; } cases[] = { { "kiv4", 2 }, { "kiv8", 4 }, { "kiv16", 8 } };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.model);
        // The capture has to exist before the model, which logs its input count while it is
        // constructed.
        testsupport::DebugCapture log;
        ModelInterface device (c.model);
        InputControlModel model (*device.topology);

        EXPECT_EQ (model.getNumInputs(), c.inputs);
        EXPECT_TRUE (log.contains ("InputControlModel Ins: " + std::to_string (c.inputs)));
        EXPECT_TRUE (device.log().empty()) << "construction reads nothing";
    }
}

TEST (InputControlModel, APollReadsEveryInputThenTheAutomaticGainState)
{
    InputControl ic ("kiv4");
    ic.model.poll();

    // Each entry is unit, parameter, channel. Two inputs with five parameters each, plus one
    // automatic gain for the whole unit, make eleven reads, and the comparison also fixes their
    // order.
    const std::vector<Address> expected { { unit, 0, 0 }, { unit, 1, 0 }, { unit, 2, 0 }, { unit, 3, 0 }, { unit, 4, 0 },
                                          { unit, 0, 1 }, { unit, 1, 1 }, { unit, 2, 1 }, { unit, 3, 1 }, { unit, 4, 1 },
                                          { unit, 5, 0 } };
    EXPECT_EQ (reads (ic.device), expected);
    EXPECT_TRUE (writes (ic.device).empty());
}

TEST (InputControlModel, ASetterWritesAndTheNextPollBringsTheValueBackOnce)
{
    InputControl ic ("kiv8");
    ic.model.addListener (&ic.recorder);
    // Drops the replay that addListener has just made.
    ic.recorder.heard.clear();

    // All cases share one model, so each one uses a parameter and channel no earlier case has
    // changed; the cache still holds 0 there. The gain of -3 * 256, which is -768, shows that a
    // negative value survives the write and the read back.
    const struct { int parameter, channel, value; } cases[] = {
        { InputControlModel::phantomPower, 2, 1 },
        { InputControlModel::preampGain, 1, 42 * 256 },
        { InputControlModel::preampGain, 3, -3 * 256 },
        { InputControlModel::mute, 0, 1 },
        { InputControlModel::stereoLink, 2, 1 },
        { InputControlModel::instrumentFlags, 3, 0x5 },
        { InputControlModel::automaticGain, 0, 2 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << "parameter " << c.parameter << ", channel " << c.channel);
        ic.device.clearLog();
        ic.recorder.heard.clear();

        EXPECT_EQ (ic.model.setParameter (c.parameter, c.channel, c.value), UacLib::statusSuccess);
        // The whole list is compared, so one setter call has to cause exactly one write.
        EXPECT_EQ (writes (ic.device), (std::vector<Write> { { unit, c.parameter, c.channel, c.value } }));
        EXPECT_TRUE (ic.recorder.heard.empty()) << "a setter leaves the cache to the poll";
        // The automatic gain is left out of the getParameter checks; its value is checked through
        // the listener instead.
        if (c.parameter != InputControlModel::automaticGain)
        {
            EXPECT_EQ (ic.model.getParameter (c.parameter, c.channel), 0);
        }

        ic.model.poll();
        // This poll reads the same value again and must tell nothing, or the heard list would hold
        // two entries.
        ic.model.poll();
        if (c.parameter == InputControlModel::stereoLink) // the link is the pair's: both inputs read it
        {
            // Clearing and setting the lowest bit gives both inputs of the pair: channel 2 yields
            // 2 and 3, and so would channel 3. The even input is told first, because poll goes
            // through the inputs in order.
            EXPECT_EQ (ic.recorder.heard, (HeardList { { c.parameter, c.channel & ~1, c.value }, { c.parameter, c.channel | 1, c.value } }));
        }
        else
        {
            EXPECT_EQ (ic.recorder.heard, (HeardList { { c.parameter, c.channel, c.value } }));
        }
        if (c.parameter != InputControlModel::automaticGain)
        {
            EXPECT_EQ (ic.model.getParameter (c.parameter, c.channel), c.value);
        }
    }
}

TEST (InputControlModel, AddressesOutsideTheUnitAreNeverSent)
{
    InputControl ic ("kiv4"); // two inputs

    // With two inputs the valid channels are 0 and 1, so 2 and -1 lie just outside. The automatic
    // gain takes channel 0 only. Names and meter levels are refused here even on a valid channel,
    // as are parameter numbers below and above the range.
    const struct { int parameter, channel; } cases[] = {
        { InputControlModel::preampGain, 2 },
        { InputControlModel::preampGain, -1 },
        { InputControlModel::phantomPower, 256 }, // would reach input 0 in an 8-bit channel
        { InputControlModel::automaticGain, 1 },
        { InputControlModel::channelName, 0 },
        { InputControlModel::inputMeterLevel, 0 },
        { -1, 0 },
        { 8, 0 },
    };

    for (auto& c : cases)
        EXPECT_EQ (ic.model.setParameter (c.parameter, c.channel, 1), UacLib::statusFailure)
            << "parameter " << c.parameter << ", channel " << c.channel;

    // The flags have bits 0 to 31. The first call fails for its channel, the other two for their
    // bit.
    EXPECT_EQ (ic.model.setParameterBit (2, 0, true), UacLib::statusFailure);
    EXPECT_EQ (ic.model.setParameterBit (0, 32, true), UacLib::statusFailure);
    EXPECT_EQ (ic.model.setParameterBit (0, -1, true), UacLib::statusFailure);
    EXPECT_EQ (ic.model.setChannelName (2, "Vox"), UacLib::statusFailure);
    EXPECT_EQ (ic.model.setChannelName (-1, "Vox"), UacLib::statusFailure);

    // The log covers all the calls above: each was refused before a request was made, not by the
    // interface.
    EXPECT_TRUE (ic.device.log().empty());
    // Reading a channel that does not exist gives 0 instead of touching the cache out of range.
    EXPECT_EQ (ic.model.getParameter (InputControlModel::preampGain, 2), 0);
    EXPECT_EQ (ic.model.getParameter (InputControlModel::automaticGain, 0), 0);
}

TEST (InputControlModel, SetParameterBitChangesOneBitOfTheCachedFlags)
{
    InputControl ic ("kiv8");
    ASSERT_EQ (ic.model.setParameter (InputControlModel::instrumentFlags, 1, 0x5), UacLib::statusSuccess);
    // Without this poll the cache would still hold 0, and the bits below would be set or cleared
    // in 0 instead of 0x5.
    ic.model.poll();
    ic.device.clearLog();

    // Setting bit 1 in 0x5 gives 0x7 and clearing bit 0 gives 0x4. Bit 2 is already set, yet 0x5
    // is written all the same. Bit 31 is the sign bit, so that result is expected as a negative
    // 32-bit number.
    const struct { int bit; bool on; int64_t written; } cases[] = {
        { 1, true, 0x7 },    // from the cached 0x5 each time: the writes do not touch the cache
        { 0, false, 0x4 },
        { 2, true, 0x5 },    // already set
        { 31, true, (int32_t) 0x80000005u },
    };

    for (auto& c : cases)
        ic.model.setParameterBit (1, c.bit, c.on);

    // The expected writes come from the same table, one per case and in its order, so a skipped or
    // repeated write fails too.
    std::vector<Write> expected;
    for (auto& c : cases)
        expected.push_back ({ unit, InputControlModel::instrumentFlags, 1, c.written });
    EXPECT_EQ (writes (ic.device), expected);
}

TEST (InputControlModel, ChannelNamesGoOutAsUtf8WithTheirZeroCutToWhatTheUnitTakes)
{
    const auto max = InputControlModel::maxChannelNameBytes;
    const juce::String euro = juce::String::fromUTF8 ("\xe2\x82\xac"); // three bytes in UTF-8

    // The closing zero counts towards the limit, so max - 1 characters just fit and longer names
    // are cut to that. In the last case max - 4 letters, the three bytes of the euro sign and the
    // zero fill the limit exactly. An empty name still sends its zero.
    const struct { juce::String name; std::string bytes; } cases[] = {
        { "Vox", std::string ("Vox", 4) },
        { "", std::string (1, '\0') },
        { juce::String::repeatedString ("a", (int) max - 1), std::string (max - 1, 'a') + '\0' },
        { juce::String::repeatedString ("a", (int) max + 10), std::string (max - 1, 'a') + '\0' },
        // 30 ASCII bytes leave one byte: not enough for the euro sign, which is dropped whole.
        { juce::String::repeatedString ("b", (int) max - 2) + euro, std::string (max - 2, 'b') + '\0' },
        { juce::String::repeatedString ("c", (int) max - 4) + euro, std::string (max - 4, 'c') + "\xe2\x82\xac" + '\0' },
    };

    for (auto& c : cases)
    {
        const auto bytes = InputControlModel::channelNameBytes (c.name);
        // The size is passed along because a string made from the pointer alone would stop at the
        // zero and hide whether it was there.
        EXPECT_EQ (std::string ((const char*) bytes.getData(), bytes.getSize()), c.bytes) << c.name;
    }

    InputControl ic ("kiv16");
    // Input 7 is the last of the eight on this interface.
    ASSERT_EQ (ic.model.setChannelName (7, "Kick " + euro), UacLib::statusSuccess);
    ASSERT_EQ (ic.model.setChannelName (0, juce::String::repeatedString ("x", 40)), UacLib::statusSuccess);

    const auto log = ic.device.log();
    // The entries are indexed below, so the test has to stop here if one is missing.
    ASSERT_EQ (log.size(), 2u);
    // Five bytes for "Kick ", three for the euro sign and the closing zero make nine.
    const std::string first ("Kick \xe2\x82\xac", 9);
    EXPECT_EQ (log[0].status, 0u);
    EXPECT_EQ (log[0].selector, InputControlModel::channelName);
    EXPECT_EQ (log[0].channel, 7);
    EXPECT_EQ (std::string ((const char*) log[0].data, log[0].length), first);
    EXPECT_EQ (log[1].status, 0u);
    // Forty characters were given, but the request carries no more than the limit, zero included.
    EXPECT_EQ (log[1].length, max);
    EXPECT_EQ (std::string ((const char*) log[1].data, log[1].length), std::string (max - 1, 'x') + '\0');
}

TEST (InputControlModel, MetersAreNotifiedAtEveryUpdateAndNeverReplayed)
{
    InputControl ic ("kiv8"); // four inputs
    ic.model.addListener (&ic.recorder);
    ic.recorder.heard.clear();

    // The last input's word is cut short: its missing high byte counts as 0.
    auto block = levelBlock ({ 0, 65535, 6554 });
    // With the high byte taken as 0 the word is 255, and 20 * log10 (255 / 65535) is about -48.2
    // dB.
    const uint8_t lowOnly = 0xFF;
    block.append (&lowOnly, 1);

    ic.model.updateMeters (block);
    // The same block again: unlike the polled controls, meter levels are told even when nothing
    // has changed.
    ic.model.updateMeters (block);

    const auto tenth = 20.0 * std::log10 (6554.0 / 65535.0);
    const auto low = 20.0 * std::log10 (255.0 / 65535.0);
    // Parameter 7 is the meter level. Word 0 gives the floor of -128, 65535 gives 0 and 6554 about
    // -20 dB.
    const HeardList once { { 7, 0, -128.0 }, { 7, 1, 0.0 }, { 7, 2, tenth }, { 7, 3, low } };
    HeardList twice = once;
    twice.insert (twice.end(), once.begin(), once.end());
    EXPECT_EQ (ic.recorder.heard, twice);
    EXPECT_DOUBLE_EQ (ic.model.getMeterLevel (2), tenth);

    ic.model.updateMeters (juce::MemoryBlock());
    // Input 1 was at 0 dB before, so -128 shows that missing words overwrite the old level instead
    // of leaving it.
    EXPECT_DOUBLE_EQ (ic.model.getMeterLevel (1), -128.0) << "an empty block reads as silence";

    Recorder late;
    late.model = &ic.model;
    ic.model.addListener (&late);
    // The late listener does get the other parameters replayed, so its list is searched for meter
    // levels instead of being expected empty.
    for (auto& h : late.heard)
        EXPECT_NE (h.parameter, InputControlModel::inputMeterLevel);
    ic.model.removeListener (&late);
    EXPECT_TRUE (ic.device.log().empty()) << "meters come from the mixer's block, not from the unit";
}

TEST (InputControlModel, AddingAListenerReplaysTheWholeStateOnce)
{
    InputControl ic ("kiv4");
    // The values differ between parameters and inputs, so that a mixed-up address would show in
    // the replay.
    ic.model.setParameter (InputControlModel::phantomPower, 1, 1);
    ic.model.setParameter (InputControlModel::preampGain, 0, 20 * 256);
    ic.model.setParameter (InputControlModel::instrumentFlags, 1, 3);
    ic.model.setParameter (InputControlModel::automaticGain, 0, 1);
    // The replay takes its values from the cache, and only a poll brings the written values there.
    ic.model.poll();
    ic.device.clearLog();

    ic.model.addListener (&ic.recorder);
    // Adding the same listener again causes no second replay, and a null listener is ignored.
    ic.model.addListener (&ic.recorder);
    ic.model.addListener (nullptr);

    // The replay keeps the order of a poll: five parameters for each input, then the automatic
    // gain. Phantom power is given as a bool, the rest as numbers.
    const HeardList expected {
        { 0, 0, false }, { 1, 0, 20 * 256 }, { 2, 0, 0 }, { 3, 0, 0 }, { 4, 0, 0 },
        { 0, 1, true },  { 1, 1, 0 },        { 2, 1, 0 }, { 3, 1, 0 }, { 4, 1, 3 },
        { 5, 0, 1 },
    };
    EXPECT_EQ (ic.recorder.heard, expected);
    EXPECT_TRUE (ic.device.log().empty()) << "the replay comes from the cache";
}

TEST (InputControlModel, ListenersHearTheLastAddedFirstAndMayLeaveWhileCalled)
{
    InputControl ic ("kiv4");

    // A recorder that notes its name in a list shared by several listeners, and can remove itself
    // from within the call.
    struct Leaving : Recorder
    {
        void inputControlChanged (InputControlModel* m, int parameter, int channel, const juce::var& value) override
        {
            Recorder::inputControlChanged (m, parameter, channel, value);
            // The name is noted before leaving, so the call in which a listener leaves is counted.
            order->push_back (name);
            if (leaves)
                m->removeListener (this);
        }

        std::vector<std::string>* order = nullptr;
        std::string name;
        bool leaves = false;
    };

    std::vector<std::string> order;
    Leaving first, second, third;
    // Both pointers are needed before addListener, because the replay already uses them.
    for (auto* l : { &first, &second, &third })
        l->model = &ic.model, l->order = &order;
    first.name = "first", second.name = "second", third.name = "third";

    ic.model.addListener (&first);
    ic.model.addListener (&second);
    ic.model.addListener (&third);
    order.clear();
    // Set only after registration: otherwise the replay would remove this listener at its first
    // call.
    second.leaves = true;

    ic.model.setParameter (InputControlModel::mute, 1, 1);
    ic.model.poll();
    ic.model.setParameter (InputControlModel::mute, 1, 0);
    ic.model.poll();

    // The first change reaches all three, and the second listener leaves during its call without
    // costing the first its turn. The second change reaches the remaining two.
    EXPECT_EQ (order, (std::vector<std::string> { "third", "second", "first", "third", "first" }));
}

TEST (InputControlModel, WithoutItsExtensionUnitTheModelHasNoInputsAndSendsNothing)
{
    // Id 58 is a feature unit here, and the only extension unit has another code.
    ModelInterface device ("kiv4");
    // The topology is built from this hand-made configuration, while the opened device serves only
    // as the target that would log any request.
    const auto configuration = testsupport::ConfigurationFixture()
                                   .audioControl()
                                   .clockSource (41)
                                   .inputTerminal (2, 0x0603, 2)
                                   .featureUnit (unit, 2)
                                   .extensionUnit (59, 1, { 2 }, 2)
                                   .endAudioControl()
                                   .build();
    UacLib::UacTopology topology (*configuration, device.device);
    device.clearLog();

    InputControlModel model (topology);
    Recorder recorder;
    recorder.model = &model;
    model.addListener (&recorder);

    model.poll();
    EXPECT_EQ (model.getNumInputs(), 0);
    EXPECT_EQ (model.setParameter (InputControlModel::preampGain, 0, 256), UacLib::statusFailure);
    EXPECT_EQ (model.setParameter (InputControlModel::automaticGain, 0, 1), UacLib::statusFailure);
    EXPECT_EQ (model.setChannelName (0, "x"), UacLib::statusFailure);
    // Two words arrive for a model with no inputs, so there is no channel to tell them for.
    model.updateMeters (levelBlock ({ 100, 200 }));

    // The recorder was never cleared, so this also shows that the poll, the setters and the meters
    // told nothing.
    EXPECT_EQ (recorder.heard, (HeardList { { 5, 0, 0 } })) << "only the unit-wide state is replayed";
    EXPECT_TRUE (device.log().empty());
    model.removeListener (&recorder);
}

TEST (InputControlModel, PhantomPowerIsToldWhenItGoesOnOrOffWithTheRawValue)
{
    InputControl ic ("kiv8");
    FrontPanel panel (ic.device);
    ic.model.addListener (&ic.recorder);
    ic.recorder.heard.clear();

    // Any value but 0 means on; only a change between on and off is told.
    const struct { int32_t raw; HeardList told; } steps[] = {
        { 1, { { 0, 1, 1 } } },
        { 5, {} },
        { 0, { { 0, 1, 0 } } },
        { 5, { { 0, 1, 5 } } },
        { 1, {} },
        { 5, {} },
    };

    for (auto& s : steps)
    {
        SCOPED_TRACE (s.raw);
        panel.setInt (unit, InputControlModel::phantomPower, 1, s.raw);
        ic.model.poll();
        EXPECT_EQ (ic.recorder.heard, s.told);
        ic.recorder.heard.clear();
    }

    // The interface last held 5, yet getParameter gives 1: the cached state is only on or off,
    // while a listener is told the raw number.
    EXPECT_EQ (ic.model.getParameter (InputControlModel::phantomPower, 1), 1);

    Recorder late;
    late.model = &ic.model;
    ic.model.addListener (&late);
    // The five parameters of input 0 come first, so index 5 is the phantom power of input 1.
    EXPECT_EQ (late.heard[5], (Heard { 0, 1, true })) << "the replay gives phantom power as a bool";
    ic.model.removeListener (&late);
}

TEST (InputControlModel, AFailedReadChangesNothingAndTheNextPollCatchesUp)
{
    InputControl ic ("kiv4");
    FrontPanel panel (ic.device);
    ic.model.addListener (&ic.recorder);
    ic.recorder.heard.clear();

    panel.setInt (unit, InputControlModel::automaticGain, 0, 2);
    panel.setInt (unit, InputControlModel::preampGain, 0, 30 * 256);
    panel.setInt (unit, InputControlModel::mute, 0, 1);
    // The failures hit the next read of each of these two; the mute read between them goes
    // through.
    panel.failReads (unit, InputControlModel::automaticGain, 0);
    panel.failReads (unit, InputControlModel::preampGain, 0);

    ic.model.poll();
    // A failed read does not end the poll: the gain is read before the mute and the mute is still
    // reached.
    EXPECT_EQ (ic.recorder.heard, (HeardList { { 2, 0, 1 } })) << "only the read that went through is told";
    EXPECT_EQ (ic.model.getParameter (InputControlModel::preampGain, 0), 0);

    ic.model.poll();
    // The second poll tells the two missed values in reading order, and the mute, already told, is
    // not repeated.
    EXPECT_EQ (ic.recorder.heard, (HeardList { { 2, 0, 1 }, { 1, 0, 30 * 256 }, { 5, 0, 2 } }));
}

TEST (InputControlModel, EveryControlOfEveryModelCanBeSetAndChangedOnTheInterface)
{
    for (auto* name : { "kiv4", "kiv8", "kiv16" })
    {
        SCOPED_TRACE (name);
        InputControl ic (name);
        FrontPanel panel (ic.device);
        ic.model.addListener (&ic.recorder);

        for (int channel = 0; channel < ic.model.getNumInputs(); ++channel)
        {
            for (int parameter = 0; parameter <= InputControlModel::automaticGain; ++parameter)
            {
                // The automatic gain belongs to the whole unit, so it is tried once per interface,
                // on channel 0.
                if (parameter == InputControlModel::automaticGain && channel > 0)
                    continue;

                SCOPED_TRACE (testing::Message() << "parameter " << parameter << ", channel " << channel);
                // Each value has to differ from the one before it, or the poll would tell nothing:
                // the gain goes from 0 to 3072 and then 10240, the flags from 0 to 1 and then 3.
                // The link ends at 0 again, which the second input of a pair needs because it
                // shares the value.
                const int fromModel = parameter == InputControlModel::preampGain ? 12 * 256 : 1;
                const int fromPanel = parameter == InputControlModel::preampGain ? 40 * 256
                                    : parameter == InputControlModel::instrumentFlags ? 3
                                    : parameter == InputControlModel::automaticGain ? 2 : 0;

                // On the first round this also drops the replay.
                ic.recorder.heard.clear();
                ASSERT_EQ (ic.model.setParameter (parameter, channel, fromModel), UacLib::statusSuccess);
                ic.model.poll();
                ic.model.poll();
                // The panel changes the value without the model's setter, so only the poll can
                // find it.
                panel.setInt (unit, parameter, channel, fromPanel);
                ic.model.poll();
                ic.model.poll();

                if (parameter == InputControlModel::stereoLink) // the link is the pair's: both inputs read it
                {
                    EXPECT_EQ (ic.recorder.heard, (HeardList { { parameter, channel & ~1, fromModel }, { parameter, channel | 1, fromModel },
                                                               { parameter, channel & ~1, fromPanel }, { parameter, channel | 1, fromPanel } }));
                }
                else
                {
                    EXPECT_EQ (ic.recorder.heard, (HeardList { { parameter, channel, fromModel }, { parameter, channel, fromPanel } }));
                }
            }
        }
        ic.model.removeListener (&ic.recorder);
    }
}

TEST (InputControlModel, APollAllocatesNothingOnceRunning)
{
    for (const char* model : { "kiv4", "kiv8", "kiv16" })
    {
        SCOPED_TRACE (model);
        InputControl ic (model);
        ic.model.poll();
        // Two polls settle the cache first, so that the counter sees only the steady state.
        ic.model.poll();

        modeltests::AllocationCounter allocations;
        for (int i = 0; i < 10; ++i)
            ic.model.poll();
        EXPECT_EQ (allocations.count(), 0u) << "allocations in ten polls";
    }
}

TEST (InputControlModel, AListenerRemovingAnotherDuringACallLeavesEveryOtherCalledOnce)
{
    InputControl ic ("kiv8");

    // Notes its number at each call and, if given a victim, removes that other listener while the
    // model is still calling its list.
    struct Named : InputControlModel::Listener
    {
        Named (int i, std::vector<int>& c) : id (i), calls (c) {}
        void inputControlChanged (InputControlModel* m, int, int, const juce::var&) override
        {
            calls.push_back (id);
            // The exchange clears the victim before the removal, so it is removed once and later
            // calls remove nobody.
            if (victim != nullptr)
                m->removeListener (std::exchange (victim, nullptr));
        }
        int id;
        std::vector<int>& calls;
        InputControlModel::Listener* victim = nullptr;
    };

    // Called last first: 4, 3 (which removes 2, not yet called), 1.
    std::vector<int> calls;
    Named one (1, calls), two (2, calls), three (3, calls), four (4, calls);
    for (auto* l : { &one, &two, &three, &four })
        ic.model.addListener (l);   // each replays the model's state to itself
    calls.clear();
    // Set after the replays, which would otherwise have removed the second listener before the
    // test began.
    three.victim = &two;

    ic.model.setParameter (InputControlModel::phantomPower, 1, 1);
    ic.model.poll();
    // Listener 2 is gone before its turn and must not be called. Listener 1 comes after the gap
    // and must be called exactly once, neither skipped nor repeated.
    EXPECT_EQ (calls, (std::vector<int> { 4, 3, 1 }));

    // The second listener has already been removed by the third.
    for (auto* l : { &one, &three, &four })
        ic.model.removeListener (l);
}
