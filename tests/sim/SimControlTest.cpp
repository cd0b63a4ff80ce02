// Class requests to the simulated models' controls: every control the models use
// round-trips in its width, and everything a device would refuse stalls.

#include "SimDriverFixture.h"

#include <cmath>
#include <cstring>

namespace
{
using Bytes = std::vector<uint8_t>;

// The request codes that set and get pass in their second argument. The refusal table also uses
// codes a control does not accept, such as range in a SET.
constexpr uint8_t cur = 1, range = 2, mem = 3;

// Least significant byte first, the order class requests carry numbers in: 96000 is 0x00017700 and
// becomes 00 77 01 00.
Bytes le32 (uint32_t v) { return { (uint8_t) v, (uint8_t) (v >> 8), (uint8_t) (v >> 16), (uint8_t) (v >> 24) }; }
// Takes an int so that negative volumes can be written directly. Volumes are in 1/256 dB: -3.5 dB
// is -896, or 0xFC80, and becomes 80 FC.
Bytes le16 (int v) { return { (uint8_t) v, (uint8_t) (v >> 8) }; }
// Copies the float's bits instead of converting its value, so 1.5f travels as 0x3FC00000, in bytes
// 00 00 C0 3F.
Bytes f32 (float f) { uint32_t u; std::memcpy (&u, &f, 4); return le32 (u); }

// The values are bits, so that `access & reads` and `access & writes` can be tested separately and
// both is their union.
enum Access { reads = 1, writes = 2, both = 3 };

/** One control the models read or write: unit, selector, its first and last channel,
    width, access and a value it takes that is not its power-on value. */
struct ContractControl
{
    const char* what;
    uint8_t entity, selector;
    // Both ends are inclusive, and they are equal for a control with a single channel. A first
    // channel of 1 means that channel 0 must stall.
    unsigned first, last;
    // In bytes. It sizes the read of a control that cannot be written; a writable control is read
    // back with the size of its value, so the two must agree.
    uint8_t width;
    int access;
    // Left empty for read-only controls, whose content the round trip does not compare.
    Bytes value;
};

// Builds the table behind the parameterized tests: the rows shared by the three models come first,
// then the rows each model adds. A new model needs its own branch in the counts below, as an
// unknown name falls through to the counts of kiv16 without its extra rows.
std::vector<ContractControl> contractOf (const std::string& model)
{
    const bool kiv4 = model == "kiv4", kiv8 = model == "kiv8", kiv16 = model == "kiv16";
    // These counts set the last channels of the rows below, so the neighbour test also fails when
    // a model offers more channels than its count. With kiv16, the 68 crosspoints are channels 0
    // to 67 and channel 68 must stall.
    const unsigned inputs = kiv4 ? 2 : kiv8 ? 4 : 8;
    const unsigned routed = kiv4 ? 4 : kiv8 ? 6 : 28;
    const unsigned crosspoints = kiv4 ? 12 : kiv8 ? 40 : 68;

    // Units 58, 51 and 20 number their channels from 0, so their last channel is the count minus
    // one. Units 10 and 21 number them from 1, so the last input of kiv4 is channel 1 in unit 58
    // but channel 2 in unit 10.
    std::vector<ContractControl> c {
        { "routing", 51, 6, 0, routed - 1, 1, both, { 9 } },
        { "input phantom", 58, 0, 0, inputs - 1, 4, both, le32 (1) },
        { "input gain", 58, 1, 0, inputs - 1, 4, both, le32 (30 * 256) },
        { "input mute", 58, 2, 0, inputs - 1, 4, both, le32 (1) },
        { "input link", 58, 3, 0, inputs - 1, 4, both, le32 (1) },
        { "instrument flags", 58, 4, 0, inputs - 1, 4, both, le32 (0x5) },
        { "automatic gain", 58, 5, 0, 0, 4, both, le32 (2) },
        { "channel name", 58, 6, 0, inputs - 1, 4, both, { 'V', 'o', 'x', 0 } },
        { "input feature mute", 10, 1, 1, inputs, 1, both, { 1 } },
        { "input feature volume", 10, 2, 1, inputs, 2, both, le16 (-896) },
        { "crosspoint", 20, 1, 0, crosspoints - 1, 2, both, le16 (-896) },
        { "mix output volume", 21, 2, 1, kiv8 ? 4u : 2u, 2, both, le16 (-3 * 256) },
        { "internal clock rate", 41, 1, 0, 0, 4, both, le32 (96000) },
        { "internal clock validity", 41, 2, 0, 0, 1, reads, {} },
        { "clock correction", 41, 0xFF, 0, 0, 4, both, f32 (1.5f) },
    };

    if (kiv4)
    {
        // The cast binds before the multiplication, and unsigned arithmetic wraps: the product is
        // 0xFFFFFA00, the 32-bit pattern of -1536, which is -6 dB in 1/256 dB steps.
        c.push_back ({ "output volume", 59, 0, 0, 1, 4, both, le32 ((uint32_t) -6 * 256) });
        c.push_back ({ "output on", 59, 1, 0, 1, 4, both, le32 (0) });
        c.push_back ({ "blend", 56, 0, 0, 0, 4, both, le32 (40) });
        // Not scaled by 256: the control takes plain -20, sent as EC FF FF FF.
        c.push_back ({ "monitor pan", 56, 1, 0, 0, 4, both, le32 ((uint32_t) -20) });
    }

    if (kiv8)
    {
        // 10 * 256 is the top of this control's range; RangesGiveTheCountFirstThenTheSubranges
        // reads the same maximum from the device.
        c.push_back ({ "input gain boost", 10, 11, 1, inputs, 2, both, le16 (10 * 256) });
        c.push_back ({ "input polarity", 10, 13, 1, inputs, 1, both, { 1 } });
    }

    if (kiv8 || kiv16)
    {
        // Kept in a list of its own because both larger models have these rows. The only
        // difference between them is the last channel of unit 30, which follows the number of
        // routed outputs.
        const std::vector<ContractControl> monitor {
            { "mono", 54, 0, 0, 0, 1, both, { 1 } },
            { "mono mode", 54, 1, 0, 0, 1, both, { 2 } },
            { "polarity", 54, 3, 0, 0, 1, both, { 1 } },
            { "cut", 54, 4, 0, 0, 1, both, { 1 } },
            { "dim", 54, 5, 0, 0, 1, both, { 1 } },
            { "dim attenuation", 54, 6, 0, 0, 2, both, le16 (-20 * 256) },
            { "talkback", 54, 7, 0, 0, 1, both, { 1 } },
            { "talkback input", 54, 8, 0, 0, 1, both, { 6 } },
            { "monitor output", 54, 12, 0, 0, 1, both, { 1 } },
            { "level", 54, 18, 0, 0, 2, reads, {} },
            { "monitor source", 54, 21, 0, 0, 1, both, { 1 } },
            { "alternative speaker trim", 54, 23, 0, 1, 2, both, le16 (-3 * 256) },
            { "store standalone state", 54, 24, 0, 0, 4, writes, le32 (0) },
            { "software mixer mode", 54, 25, 0, 0, 1, both, { 1 } },
            { "monitored volume", 30, 2, 1, routed, 2, reads, {} },
            { "headphone cut", 30, 1, 1, routed, 1, both, { 1 } },
        };
        c.insert (c.end(), monitor.begin(), monitor.end());
    }

    if (kiv16)
    {
        c.push_back ({ "record routing", 52, 6, 0, 23, 1, both, { 50 } });
        c.push_back ({ "input polarity", 10, 13, 1, inputs, 1, both, { 1 } });
        c.push_back ({ "function key", 54, 16, 0, 0, 2, both, le16 (7) });
        c.push_back ({ "mix output volume, last mixer", 29, 2, 1, 2, 2, both, le16 (-3 * 256) });
        // +6 dB, or 0x0600, is still accepted, while the refusal table shows that 0x0700 stalls.
        c.push_back ({ "crosspoint, last mixer", 28, 1, 0, crosspoints - 1, 2, both, le16 (6 * 256) });
        c.push_back ({ "optical input format", 3, 0, 0, 1, 4, both, le32 (0) });
        c.push_back ({ "optical output format", 61, 1, 0, 1, 4, both, le32 (0) });
        // Pins count from 1. This model has five clock sources, so 1 to 5 are valid, and the
        // refusal table tries 0 and 6.
        c.push_back ({ "clock selector", 40, 1, 0, 0, 1, both, { 4 } });
        // The four external clocks are separate entities with the same two controls. Both are
        // read-only for the host; the tests change them from the simulator's side with setClock.
        for (uint8_t clock = 42; clock <= 45; ++clock)
        {
            c.push_back ({ "external clock rate", clock, 1, 0, 0, 4, reads, {} });
            c.push_back ({ "external clock validity", clock, 2, 0, 0, 1, reads, {} });
        }
    }

    return c;
}

using SimControls = SimInterfaceFixture;

// The parameter is the model name, which each test hands to both plug and contractOf so that
// device and table match.
class SimContract : public SimInterfaceFixture, public ::testing::WithParamInterface<const char*> {};

// One device stays plugged for the whole table, so a control keeps what earlier rows wrote. A
// control with one channel goes through the loop twice with the same value, which must succeed
// again.
TEST_P (SimContract, EveryControlRoundTripsOnItsFirstAndLastChannel)
{
    plug (GetParam());

    for (auto& c : contractOf (GetParam()))
        for (auto channel : { c.first, c.last })
        {
            SCOPED_TRACE (std::string (c.what) + ", channel " + std::to_string (channel));
            const auto ch = (uint8_t) channel;

            if (c.access & writes)
            {
                EXPECT_EQ (TSTATUS_SUCCESS, set (c.entity, cur, c.selector, ch, c.value));
            }
            else
            {
                // The zeros have the control's proper width, so the stall comes from the missing
                // write access and not from a wrong length.
                EXPECT_EQ (Status::requestStalled, set (c.entity, cur, c.selector, ch, Bytes (c.width, 0))) << "read-only";
            }

            // The 0xEE fill shows up a GET that reports success without writing: no value in the
            // table consists of these bytes, so the comparison below would fail.
            Bytes read (c.access & writes ? c.value.size() : c.width, 0xEE);
            if (c.access & reads)
            {
                ASSERT_EQ (TSTATUS_SUCCESS, get (c.entity, cur, c.selector, ch, read));
                if (c.access & writes)
                {
                    // Compared only when this pass has written the value. For a read-only control
                    // it is enough that the read succeeds at its width.
                    EXPECT_EQ (c.value, read);
                }
            }
            else
            {
                EXPECT_EQ (Status::requestStalled, get (c.entity, cur, c.selector, ch, read)) << "write-only";
            }
        }
}

TEST_P (SimContract, ChannelsNextToEachControlStall)
{
    plug (GetParam());

    for (auto& c : contractOf (GetParam()))
    {
        SCOPED_TRACE (c.what);
        Bytes value (c.width);
        // Without this check, channel 0 minus 1 would be cast to 255 and test a channel that is
        // not a neighbour.
        if (c.first > 0)
        {
            EXPECT_EQ (Status::requestStalled, get (c.entity, cur, c.selector, (uint8_t) (c.first - 1), value));
        }
        // Channel 255 plus 1 would wrap to 0, which may well be a valid channel.
        if (c.last < 255)
        {
            EXPECT_EQ (Status::requestStalled, get (c.entity, cur, c.selector, (uint8_t) (c.last + 1), value));
        }
    }
}

// Follows one pair, channels 0 and 1, through linking, a gain from either side, unlinking, and a
// link made at the device itself. The steps build on each other: later checks rely on gains set
// earlier.
TEST_P (SimContract, ALinkedInputPairReadsOneLinkAndTakesOneGain)
{
    plug (GetParam());
    constexpr uint8_t inputControl = 58, gain = 1, link = 3;
    // Uses EXPECT because ASSERT returns from a void function and cannot stand in a lambda that
    // returns a value. After a failed GET the result is whatever the buffer holds.
    const auto read = [this] (uint8_t selector, uint8_t channel)
    {
        Bytes value (4);
        EXPECT_EQ (TSTATUS_SUCCESS, get (inputControl, cur, selector, channel, value));
        return value;
    };

    // Linked through the first input: both read the link, a gain on either sets both.
    ASSERT_EQ (TSTATUS_SUCCESS, set (inputControl, cur, link, 0, le32 (1)));
    // Written through channel 0 and read through channel 1, so a link stored for one input alone
    // would fail here.
    EXPECT_EQ (le32 (1), read (link, 1));
    ASSERT_EQ (TSTATUS_SUCCESS, set (inputControl, cur, gain, 1, le32 (23 * 256)));
    EXPECT_EQ (le32 (23 * 256), read (gain, 0));
    ASSERT_EQ (TSTATUS_SUCCESS, set (inputControl, cur, gain, 0, le32 (12 * 256)));
    EXPECT_EQ (le32 (12 * 256), read (gain, 1));

    // Unlinked through the second: each gain is its own again.
    ASSERT_EQ (TSTATUS_SUCCESS, set (inputControl, cur, link, 1, le32 (0)));
    EXPECT_EQ (le32 (0), read (link, 0));
    ASSERT_EQ (TSTATUS_SUCCESS, set (inputControl, cur, gain, 0, le32 (40 * 256)));
    // Both gains were 12 * 256 when the link was released. Channel 0 has since moved to 40 * 256,
    // and channel 1 must still hold the old value.
    EXPECT_EQ (le32 (12 * 256), read (gain, 1));

    // The front panel's link is the pair's too; the next pair is not touched.
    ASSERT_EQ (0u, sim.setControl (serial, inputControl, link, 1, le32 (1)));
    EXPECT_EQ (le32 (1), read (link, 0));
    // kiv4 has only two inputs, so channel 2 does not exist there and the reads below would stall.
    if (std::string (GetParam()) != "kiv4")
    {
        EXPECT_EQ (le32 (0), read (link, 2));
        // A gain changed at the device, not by a class request, must reach the linked partner as
        // well.
        ASSERT_EQ (0u, sim.setControl (serial, inputControl, gain, 0, le32 (5 * 256)));
        EXPECT_EQ (le32 (5 * 256), read (gain, 1));
        EXPECT_EQ (le32 (0), read (gain, 2));
    }
}

INSTANTIATE_TEST_SUITE_P (Models, SimContract, ::testing::Values ("kiv4", "kiv8", "kiv16"));

// Sends one bad request at a time to a single device and checks three things: the status the
// caller gets, the one log entry it leaves, and that the addressed control holds what it held
// before.
TEST_F (SimControls, WhatADeviceRefusesStallsIsLoggedAndChangesNothing)
{
    plug ("kiv16");
    const auto nan = std::nanf ("");

    struct Case
    {
        const char* what;
        // Chooses between set and get. For a GET, data only supplies the requested length and the
        // content the buffer must still have afterwards.
        bool isSet;
        uint8_t entity, request, selector, channel;
        Bytes data;
    };
    // Each row names the one thing wrong with it; keep the rest valid, or the stall may have
    // another cause. The limits are those of kiv16: inputs end at channel 7, crosspoints at 67,
    // routed outputs at 27. For memory requests selector and channel are the high and low byte of
    // the offset, so 1, 0 means offset 256.
    const Case cases[] = {
        { "unknown entity", false, 99, cur, 1, 0, Bytes (4) },
        { "entity 0", true, 0, cur, 1, 0, Bytes (4) },
        { "selector the input control lacks", false, 58, cur, 7, 0, Bytes (4) },
        { "input gain this input feature unit lacks", true, 10, cur, 11, 1, le16 (0) },
        { "selector the monitor controller lacks", false, 54, cur, 2, 0, Bytes (1) },
        { "input beyond the last", true, 58, cur, 1, 8, le32 (0) },
        { "feature unit master channel", false, 10, cur, 2, 0, Bytes (2) },
        { "crosspoint beyond the unit's", true, 20, cur, 1, 68, le16 (0) },
        { "routed output beyond the last", true, 51, cur, 6, 28, { 1 } },
        { "function key beyond the last", true, 54, cur, 16, 1, le16 (0) },
        { "optical port 2", true, 3, cur, 0, 2, le32 (0) },
        { "int control read in two bytes", false, 58, cur, 1, 0, Bytes (2) },
        { "int control written in five bytes", true, 58, cur, 1, 0, Bytes (5) },
        { "volume in one byte", true, 10, cur, 2, 1, Bytes (1) },
        { "rate in two bytes", false, 41, cur, 1, 0, Bytes (2) },
        { "name longer than the control", true, 58, cur, 6, 0, Bytes (33) },
        { "monitor level written", true, 54, cur, 18, 0, le16 (0) },
        { "monitored volume written", true, 30, cur, 2, 1, le16 (0) },
        { "clock validity written", true, 41, cur, 2, 0, { 0 } },
        { "external clock rate written", true, 44, cur, 1, 0, le32 (48000) },
        { "store standalone state read", false, 54, cur, 24, 0, Bytes (4) },
        { "RANGE of a control without one", false, 58, range, 1, 0, Bytes (14) },
        { "SET RANGE", true, 10, range, 2, 1, Bytes (8) },
        { "request code 4", false, 10, 4, 2, 1, Bytes (2) },
        { "memory of a unit without memory", false, 58, mem, 0, 0, Bytes (16) },
        { "memory offset 4", false, 20, mem, 0, 4, Bytes (10) },
        { "memory of the second mixer unit", false, 22, mem, 0, 0, Bytes (68) },
        { "memory offset above 255", false, 20, mem, 1, 0, Bytes (68) },
        { "input levels one byte short", false, 20, mem, 0, 0, Bytes (67) },
        { "memory written", true, 20, mem, 0, 2, Bytes (34) },
        { "flag of 2", true, 10, cur, 1, 1, { 2 } },
        { "mono mode 3", true, 54, cur, 1, 0, { 3 } },
        { "monitor source beyond the cue mixes", true, 54, cur, 21, 0, { 5 } },
        { "selector pin 0", true, 40, cur, 1, 0, { 0 } },
        { "selector pin 6", true, 40, cur, 1, 0, { 6 } },
        { "unsupported rate", true, 41, cur, 1, 0, le32 (32000) },
        { "optical format 2", true, 61, cur, 1, 0, le32 (2) },
        { "phantom power 2", true, 58, cur, 0, 0, le32 (2) },
        { "crosspoint above +6 dB", true, 20, cur, 1, 0, le16 (0x0700) },
        { "name without its zero", true, 58, cur, 6, 0, { 'A', 'B' } },
        { "clock correction not a number", true, 41, cur, 0xFF, 0, f32 (nan) },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto width = (uint32_t) c.data.size();
        // Read from the simulator and not by a class request. For a control that does not exist,
        // it only matters that this result and the later one are equal.
        const auto before = sim.control (serial, c.entity, c.selector, c.channel, width);

        // Cleared for every case, so that the log afterwards holds this request alone and log[0]
        // is known to be it.
        kivsim_clear_request_log (serial.c_str());
        // A copy, because GET may write into its buffer and the original is needed for the
        // comparison.
        auto data = c.data;
        const auto status = c.isSet ? set (c.entity, c.request, c.selector, c.channel, data)
                                    : get (c.entity, c.request, c.selector, c.channel, data);
        EXPECT_EQ (Status::requestStalled, status);
        if (! c.isSet)
        {
            EXPECT_EQ (c.data, data) << "a stalled GET leaves the buffer alone";
        }

        const auto log = sim.requests (serial);
        // Must be an ASSERT: with an empty log, the reads of log[0] below would run past the end.
        ASSERT_EQ (1u, log.size());
        EXPECT_EQ (Status::requestStalled, log[0].status);
        EXPECT_EQ (c.entity, log[0].entity);
        EXPECT_EQ (c.selector, log[0].selector);
        EXPECT_EQ (c.channel, log[0].channel);

        EXPECT_EQ (before, sim.control (serial, c.entity, c.selector, c.channel, width));
    }
}

TEST_F (SimControls, RangesGiveTheCountFirstThenTheSubranges)
{
    plug ("kiv8");

    // Two bytes are enough for the count alone, which lets a caller ask for it first and then size
    // the full read.
    Bytes count (2);
    ASSERT_EQ (TSTATUS_SUCCESS, get (41, range, 1, 0, count));
    EXPECT_EQ (le16 (4), count);

    // The count takes 2 bytes and each subrange three 4-byte numbers, minimum, maximum and step: 2
    // + 4 * 12 = 50 bytes.
    Bytes rates (2 + 4 * 12);
    ASSERT_EQ (TSTATUS_SUCCESS, get (41, range, 1, 0, rates));
    for (size_t i = 0; i < 4; ++i)
    {
        const uint32_t expected[] = { 44100, 48000, 88200, 96000 };
        // Skips the count, then takes 12 bytes for each subrange: for i = 1 these are bytes 14 to
        // 25.
        const Bytes triple (rates.begin() + 2 + 12 * (long) i, rates.begin() + 14 + 12 * (long) i);
        // A fixed rate is a subrange whose minimum and maximum are equal and whose step is 0, for
        // example 48000, 48000, 0.
        Bytes want = le32 (expected[i]);
        const auto again = le32 (expected[i]);
        want.insert (want.end(), again.begin(), again.end());
        const auto zero = le32 (0);
        want.insert (want.end(), zero.begin(), zero.end());
        EXPECT_EQ (want, triple) << i;
    }

    // One byte more than the 50 there are is refused, not answered with a shorter reply.
    Bytes tooLong (2 + 4 * 12 + 1);
    EXPECT_EQ (Status::requestStalled, get (41, range, 1, 0, tooLong));

    // A 16-bit control has 2-byte subrange fields, so one subrange takes 2 + 3 * 2 = 8 bytes. The
    // maximum 0x0A00 is 10 * 256, and the step of 1 is 1/256 dB.
    Bytes gain (8);
    ASSERT_EQ (TSTATUS_SUCCESS, get (10, range, 11, 1, gain));
    EXPECT_EQ ((Bytes { 1, 0, 0x00, 0x00, 0x00, 0x0A, 1, 0 }), gain) << "one subrange: 0 to +10 dB";
}

class SimClocks : public SimInterfaceFixture {};

TEST_F (SimClocks, ClockSourcesAreNamedByTheirStringDescriptorsAndReportValidity)
{
    plug ("kiv16");
    // Gives clock 45 a signal, so that one external clock is valid while 42 to 44 stay invalid.
    ASSERT_EQ (TSTATUS_SUCCESS, sim.setClock (serial, 45, 44100));

    // Each clock source's name string, from its descriptor's last byte.
    const auto config = configuration (h);
    std::map<uint32_t, std::string> names;
    // Each descriptor begins with its length, which leads to the next one. The test for a length
    // above 0 keeps a malformed configuration from looping forever, and at + 3 keeps the id byte
    // inside the buffer.
    for (size_t at = 0; at + 3 < config.size() && config[at] > 0; at += config[at])
        if (config[at + 1] == 0x24 && config[at + 2] == 10)
            names[config[at + 3]] = stringDescriptor (h, config[at + config[at] - 1]);

    TUsbAudioClockSource records[10];
    uint32_t count = 0;
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetSupportedClockSources (h, 10, records, &count));
    // An ASSERT, as the loop below takes its bounds from count.
    ASSERT_EQ (5u, count);
    for (uint32_t i = 0; i < count; ++i)
    {
        SCOPED_TRACE (records[i].clockSourceUnitId);
        EXPECT_EQ (names.at (records[i].clockSourceUnitId), text (records[i].clockNameString));
        EXPECT_FALSE (names.at (records[i].clockSourceUnitId).empty());
        // The records come in pin order: the list index counts from 0, selector pins from 1.
        EXPECT_EQ (i + 1, records[i].clockSelectorPinNumber);
        const bool valid = records[i].clockSourceUnitId == 41 || records[i].clockSourceUnitId == 45;
        EXPECT_EQ (valid ? 1u : 0u, records[i].clockIsValid);
    }
}

// The steps depend on their order: each rate read below results from the selected clock, its
// validity and the last rate given to the internal clock.
TEST_F (SimClocks, SelectingAClockMovesTheSelectorAndTheRateFollowsAValidClock)
{
    plug ("kiv16");
    ASSERT_EQ (TSTATUS_SUCCESS, sim.setClock (serial, 44, 44100));

    // Asks clock selector unit 40 directly, so the driver's clock call is checked against the
    // device's own state.
    auto pin = [&]
    {
        Bytes p (1);
        EXPECT_EQ (TSTATUS_SUCCESS, get (40, cur, 1, 0, p));
        return p[0];
    };
    auto rate = [&]
    {
        uint32_t r = 0;
        EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetCurrentSampleRate (h, &r));
        return r;
    };

    EXPECT_EQ (1, pin());
    EXPECT_EQ (48000u, rate());

    // The call takes an index from 0 and the selector a pin from 1, so index 3 gives pin 4.
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_SetCurrentClockSource (h, 3)); // the fourth clock source: 44
    EXPECT_EQ (4, pin());
    EXPECT_EQ (44100u, rate()) << "the interface runs at its external clock";
    EXPECT_EQ (Status::requestFailed, TUSBAUDIO_SetSampleRate (h, 96000)) << "an external clock sets the rate";
    // Accepted because it equals the external rate. It also sets the internal clock, which is why
    // the fallback below reads 44100 and not the 48000 from the start.
    EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_SetSampleRate (h, 44100)) << "the internal clock takes it too";

    ASSERT_EQ (TSTATUS_SUCCESS, sim.setClock (serial, 44, 0, false));
    EXPECT_EQ (44100u, rate()) << "without its clock the interface falls back to the internal one";
    // The selector has not been moved back, yet the rate can be set again because the internal
    // clock is now the one in use.
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_SetSampleRate (h, 48000));
    EXPECT_EQ (48000u, rate());

    // Returns to pin 1 by a class request instead of the driver's call; the driver must follow
    // this change too.
    ASSERT_EQ (TSTATUS_SUCCESS, set (40, cur, 1, 0, { 1 }));
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_SetSampleRate (h, 88200));
    Bytes internal (4);
    ASSERT_EQ (TSTATUS_SUCCESS, get (41, cur, 1, 0, internal));
    EXPECT_EQ (le32 (88200), internal);
    EXPECT_EQ (88200u, rate());

    // Five sources have the indexes 0 to 4, so 5 is the first one out of range.
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_SetCurrentClockSource (h, 5));
}

// Selecting index 0, the clock already in use, succeeds although there is no selector unit: a
// direct request to unit 40 stalls.
TEST_F (SimClocks, ModelsWithOneClockHaveNothingToSelect)
{
    plug ("kiv8");
    EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_SetCurrentClockSource (h, 0));
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_SetCurrentClockSource (h, 1));
    Bytes pin (1);
    EXPECT_EQ (Status::requestStalled, get (40, cur, 1, 0, pin));
}
} // namespace
