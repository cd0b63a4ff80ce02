// Test hooks on the controls, meters and driver-level calls of a simulated interface.

#include "SimDriverFixture.h"

#include <chrono>
#include <functional>
#include <thread>

namespace
{
using Bytes = std::vector<uint8_t>;
// Request codes of USB Audio Class 2: CUR reads or writes one control, MEM reads a block of bytes.
constexpr uint8_t cur = 1, mem = 3;
// Unit ids. The kiv4 has no unit 54, so tests that need the monitor controller plug a kiv8 or a
// kiv16.
constexpr uint8_t mixer = 20, monitorController = 54, inputControl = 58;

class SimHooks : public SimInterfaceFixture
{
protected:
    // Reads one meter block. The block number travels in the channel argument, with selector 0. A
    // failed read is an EXPECT, not an ASSERT, because gtest's fatal checks can't be used in a
    // function that returns a value; the test goes on and is marked failed.
    Bytes memory (uint8_t entity, uint8_t offset, size_t length)
    {
        Bytes b (length);
        EXPECT_EQ (TSTATUS_SUCCESS, get (entity, mem, 0, offset, b));
        return b;
    }
};

// Each case installs one rule and then sends its requests in order, so the order of the list
// matters: only a request that matches the rule uses up one of its count.
TEST_F (SimHooks, MatchingRequestsFailForTheirCountOthersAreAnswered)
{
    plug ("kiv8");

    struct Request { bool isSet; uint8_t entity, selector, channel; bool fails; };
    struct Case
    {
        const char* what;
        // Each of these may be KIVSIM_ANY, which matches whatever the request has in that place.
        int direction, entity, selector, channel;
        // How many matching requests fail before the rule is spent; KIVSIM_EVERY never runs out.
        int32_t count;
        std::vector<Request> requests;
    };
    // In the first case the rule is a GET of unit 58, selector 1, channel 2, once. The SET differs
    // in direction and the GET of channel 3 in channel, so both are answered; the next GET of
    // channel 2 fails, and the last one succeeds because the count is used up.
    const Case cases[] = {
        { "next GET of one control", KIVSIM_GET, inputControl, 1, 2, 1,
          { { true, inputControl, 1, 2, false }, { false, inputControl, 1, 3, false }, { false, inputControl, 1, 2, true },
            { false, inputControl, 1, 2, false } } },
        { "every SET of a unit", KIVSIM_SET, monitorController, KIVSIM_ANY, KIVSIM_ANY, KIVSIM_EVERY,
          { { true, monitorController, 4, 0, true }, { false, monitorController, 4, 0, false }, { true, monitorController, 5, 0, true },
            { true, monitorController, 5, 0, true }, { true, inputControl, 2, 0, false } } },
        { "two requests of any kind to one selector", KIVSIM_ANY, mixer, 1, KIVSIM_ANY, 2,
          { { false, mixer, 1, 0, true }, { true, mixer, 1, 7, true }, { true, mixer, 1, 7, false } } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_EQ (TSTATUS_SUCCESS, sim.failRequests (serial, c.direction, c.entity, c.selector, c.channel, c.count));

        for (size_t i = 0; i < c.requests.size(); ++i)
        {
            SCOPED_TRACE (i);
            const auto& r = c.requests[i];
            // Widths in bytes of the controls used in the table: 4 for the input control, 2 for a
            // mixer crosspoint, 1 for monitor controller selectors 4 and 5. Selector 18 of the
            // same unit takes 2 and is read separately below.
            const auto width = r.entity == inputControl ? 4u : r.entity == mixer ? 2u : 1u;
            // A GET buffer starts as 0xEE so that an untouched buffer can be told from one the
            // driver filled with zeros.
            Bytes data (width, r.isSet ? 0 : 0xEE);
            const auto status = r.isSet ? set (r.entity, cur, r.selector, r.channel, data) : get (r.entity, cur, r.selector, r.channel, data);
            EXPECT_EQ (r.fails, status != TSTATUS_SUCCESS);
            if (r.fails && ! r.isSet)
            {
                EXPECT_EQ (Bytes (width, 0xEE), data) << "a failed GET returns nothing";
            }
        }

        // A KIVSIM_EVERY rule never ends by itself, so the rules of a case are removed before the
        // next one starts.
        ASSERT_EQ (TSTATUS_SUCCESS, kivsim_clear_request_faults (serial.c_str()));
    }

    // A failed request is logged with its status.
    ASSERT_EQ (TSTATUS_SUCCESS, sim.failRequests (serial, KIVSIM_GET, monitorController, 18, 0, 1));
    // Empties the log of the requests made above, so that the failed GET is its only entry.
    kivsim_clear_request_log (serial.c_str());
    Bytes level (2);
    const auto status = get (monitorController, cur, 18, 0, level);
    const auto log = sim.requests (serial);
    ASSERT_EQ (1u, log.size());
    EXPECT_NE (TSTATUS_SUCCESS, status);
    EXPECT_EQ (status, log[0].status);

    // Faults are cleared with the other hooks.
    ASSERT_EQ (TSTATUS_SUCCESS, sim.failRequests (serial, KIVSIM_ANY, KIVSIM_ANY, KIVSIM_ANY, KIVSIM_ANY));
    kivsim_reset_hooks();
    EXPECT_EQ (TSTATUS_SUCCESS, get (monitorController, cur, 18, 0, level));
}

TEST_F (SimHooks, BadFaultRulesAndUnknownInterfacesAreRefused)
{
    plug ("kiv4");
    // Each call is wrong in one argument only: an unplugged serial, a direction that is neither
    // GET nor SET, an entity id that doesn't fit a byte, and a count of 0.
    EXPECT_EQ (Status::noSuchDevice, sim.failRequests ("NOT-PLUGGED", KIVSIM_ANY, KIVSIM_ANY, KIVSIM_ANY, KIVSIM_ANY));
    EXPECT_EQ (Status::invalidParameter, sim.failRequests (serial, 2, KIVSIM_ANY, KIVSIM_ANY, KIVSIM_ANY));
    EXPECT_EQ (Status::invalidParameter, sim.failRequests (serial, KIVSIM_ANY, 256, KIVSIM_ANY, KIVSIM_ANY));
    EXPECT_EQ (Status::invalidParameter, sim.failRequests (serial, KIVSIM_ANY, KIVSIM_ANY, KIVSIM_ANY, KIVSIM_ANY, 0));

    // Channels 0 to 15 make sixteen different rules. No request is sent, so none is used up and
    // the rule for channel 16 finds no room. That all sixteen fit also shows that the refused
    // rules above took no place.
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ (TSTATUS_SUCCESS, sim.failRequests (serial, KIVSIM_GET, 1, 1, i, 1));
    EXPECT_EQ (Status::bufferTooSmall, sim.failRequests (serial, KIVSIM_GET, 1, 1, 16, 1)) << "sixteen rules at most";
}

// setControl acts from the device's side, while the reads below go through the host's normal
// requests, so the test shows that a change made on the interface reaches the application.
TEST_F (SimHooks, TheInterfaceChangesItsOwnControlsWhateverTheirAccess)
{
    plug ("kiv16");

    // The monitor level knob and the monitor volume are read-only to the host.
    ASSERT_EQ (TSTATUS_SUCCESS, sim.setControl (serial, monitorController, 18, 0, { 0x00, 0xEC }));
    // Values are given as raw bytes, low byte first: 0x00, 0xF6 is 0xF600, or -2560 as a signed
    // 16-bit number.
    ASSERT_EQ (TSTATUS_SUCCESS, sim.setControl (serial, 30, 2, 1, { 0x00, 0xF6 }));
    ASSERT_EQ (TSTATUS_SUCCESS, sim.setControl (serial, inputControl, 0, 3, { 1, 0, 0, 0 })) << "a phantom button";

    Bytes level (2), volume (2), phantom (4);
    ASSERT_EQ (TSTATUS_SUCCESS, get (monitorController, cur, 18, 0, level));
    ASSERT_EQ (TSTATUS_SUCCESS, get (30, cur, 2, 1, volume));
    ASSERT_EQ (TSTATUS_SUCCESS, get (inputControl, cur, 0, 3, phantom));
    EXPECT_EQ ((Bytes { 0x00, 0xEC }), level);
    EXPECT_EQ ((Bytes { 0x00, 0xF6 }), volume);
    EXPECT_EQ ((Bytes { 1, 0, 0, 0 }), phantom);

    // Still only controls that exist, in their width.
    EXPECT_EQ (Status::invalidParameter, sim.setControl (serial, monitorController, 2, 0, { 1 }));
    EXPECT_EQ (Status::invalidParameter, sim.setControl (serial, monitorController, 18, 1, { 0, 0 }));
    EXPECT_EQ (Status::invalidParameter, sim.setControl (serial, monitorController, 18, 0, { 0 }));
    EXPECT_EQ (Status::noSuchDevice, sim.setControl ("NOT-PLUGGED", monitorController, 18, 0, { 0, 0 }));
}

TEST_F (SimHooks, LevelsMoveUntilWordsAreSetThenGiveExactlyThem)
{
    plug ("kiv8"); // 10 mixer inputs, 4 outputs

    // Block 0 holds one 16-bit word per mixer input: 10 inputs make 20 bytes.
    const auto first = memory (mixer, 0, 20);
    // Gives the moving levels time to change; two reads in a row could return the same words.
    std::this_thread::sleep_for (std::chrono::milliseconds (150));
    EXPECT_NE (first, memory (mixer, 0, 20)) << "levels move by default";

    // Distinct values, 1, 1001, 2001 and so on, reveal swapped or shifted words. The last becomes
    // 65535 to cover the top of the 16-bit range.
    std::vector<uint16_t> inputs (10);
    for (size_t i = 0; i < inputs.size(); ++i)
        inputs[i] = (uint16_t) (1000 * i + 1);
    inputs[9] = 65535;
    ASSERT_EQ (TSTATUS_SUCCESS, sim.setLevels (serial, mixer, 0, inputs));
    // Block 3 has one byte per output, so four flags for the four outputs.
    ASSERT_EQ (TSTATUS_SUCCESS, sim.setClipFlags (serial, mixer, 3, { 0, 1, 0, 1 }));

    // Reads twice with a pause to show that set levels stand still and that reading doesn't clear
    // the clip flags.
    for (int read = 0; read < 2; ++read)
    {
        const auto words = memory (mixer, 0, 20);
        // Words arrive low byte first: 1001 is 0x03E9, sent as 0xE9, 0x03.
        for (size_t i = 0; i < inputs.size(); ++i)
            EXPECT_EQ (inputs[i], words[2 * i] | words[2 * i + 1] << 8) << i;
        // Setting some blocks stops the movement in the others too: the four output words (8
        // bytes) and the ten bytes of block 2 were never set, so they read 0 instead of moving.
        EXPECT_EQ (Bytes (8, 0), memory (mixer, 1, 8)) << "output levels never set read 0";
        EXPECT_EQ (Bytes (10, 0), memory (mixer, 2, 10));
        EXPECT_EQ ((Bytes { 0, 1, 0, 1 }), memory (mixer, 3, 4));
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }

    EXPECT_EQ (Status::invalidParameter, sim.setLevels (serial, mixer, 1, { 1, 2, 3 })) << "the block is four words";
    EXPECT_EQ (Status::invalidParameter, sim.setLevels (serial, 22, 0, inputs)) << "only the first mixer unit has meters";

    // Movement starts again even though words were set before, so set levels don't have to be
    // removed first.
    ASSERT_EQ (TSTATUS_SUCCESS, kivsim_set_levels_moving (serial.c_str(), 1));
    const auto moving = memory (mixer, 0, 20);
    std::this_thread::sleep_for (std::chrono::milliseconds (150));
    EXPECT_NE (moving, memory (mixer, 0, 20));
}

TEST_F (SimHooks, TheBlendMixerHasItsOwnLevels)
{
    plug ("kiv4"); // blend mixer over 2 inputs and 4 playback channels
    // One word per channel, 2 inputs and then 4 playback channels, which read back as 12 bytes.
    ASSERT_EQ (TSTATUS_SUCCESS, sim.setLevels (serial, 56, 0, { 1, 2, 3, 4, 5, 65535 }));
    EXPECT_EQ ((Bytes { 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 0xFF, 0xFF }), memory (56, 0, 12));
}

TEST_F (SimHooks, BufferSizeListDecidesWhatCanBeChosen)
{
    plug ("kiv8");
    TUsbAudioAsioInstanceInfo info {};

    // The new list replaces the default one completely and leaves out 256, the current size, on
    // purpose: the list limits what can be chosen next, not what is already in use.
    ASSERT_EQ (TSTATUS_SUCCESS, sim.setBufferSizes ({ 64, 4096 }));
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetASIOInstanceInfo (0, &info));
    EXPECT_EQ (64u, info.bufferSizes[0]);
    EXPECT_EQ (4096u, info.bufferSizes[1]);
    EXPECT_EQ (0u, info.bufferSizes[2]);
    EXPECT_EQ (256u, info.currentBufferSize) << "the current size stays";
    EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_SetASIOBufferPreferredSize (0, info.instanceId, 4096, 0x10000));
    // 256 was current until the call above, but it isn't in the list any more and can't be chosen
    // again.
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_SetASIOBufferPreferredSize (0, info.instanceId, 256, 0x10000));

    // Fills all 32 entries with 16, 32 and so on; entry 31 is 16 * 32 = 512. The 33rd size, 528,
    // is one too many and the whole list is refused.
    std::vector<uint32_t> many (32);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = (uint32_t) (16 * (i + 1));
    ASSERT_EQ (TSTATUS_SUCCESS, sim.setBufferSizes (many));
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetASIOInstanceInfo (0, &info));
    EXPECT_EQ (512u, info.bufferSizes[31]);
    many.push_back (528);
    EXPECT_EQ (Status::invalidParameter, sim.setBufferSizes (many));
    // 0 can't be a size because it marks the unused entries of bufferSizes.
    EXPECT_EQ (Status::invalidParameter, sim.setBufferSizes ({ 64, 0 }));

    // An empty list is accepted and leaves nothing to choose, not even the usual 256.
    ASSERT_EQ (TSTATUS_SUCCESS, sim.setBufferSizes ({}));
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetASIOInstanceInfo (0, &info));
    EXPECT_EQ (0u, info.bufferSizes[0]);
    for (uint32_t size : { 16u, 256u, 4096u })
        EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_SetASIOBufferPreferredSize (0, info.instanceId, size, 0x10000)) << size;

    kivsim_reset_hooks();
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetASIOInstanceInfo (0, &info));
    EXPECT_EQ (32u, info.bufferSizes[0]) << "reset restores the default list";
}

TEST_F (SimHooks, DriverLevelCallsFailForTheirCount)
{
    plug ("kiv16");

    // The calls capture the locals below by reference, so they may run only while this test's
    // variables exist.
    struct Call { const char* name; std::function<uint32_t()> call; };
    TUsbAudioClockSource records[10];
    TUsbAudioAsioInstanceInfo info {};
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetASIOInstanceInfo (0, &info));
    // Kept apart from info, which one of the calls below overwrites; the instance id must stay the
    // same for the buffer size call.
    const auto instance = info.instanceId;
    uint32_t value = 0;
    // All arguments are valid, so a failure can come only from the hook. A name is accepted with
    // or without the TUSBAUDIO_ prefix; one entry uses the full form to cover that.
    const Call calls[] = {
        { "GetCurrentSampleRate", [&] { return TUSBAUDIO_GetCurrentSampleRate (h, &value); } },
        { "SetSampleRate", [&] { return TUSBAUDIO_SetSampleRate (h, 48000); } },
        { "GetSupportedClockSources", [&] { return TUSBAUDIO_GetSupportedClockSources (h, 10, records, &value); } },
        { "TUSBAUDIO_SetCurrentClockSource", [&] { return TUSBAUDIO_SetCurrentClockSource (h, 0); } },
        { "GetASIOInstanceInfo", [&] { return TUSBAUDIO_GetASIOInstanceInfo (0, &info); } },
        { "SetASIOBufferPreferredSize", [&] { return TUSBAUDIO_SetASIOBufferPreferredSize (0, instance, 256, 0x10000); } },
        { "SetDeviceStreamingMode", [&] { return TUSBAUDIO_SetDeviceStreamingMode (h, 2, 1); } },
    };

    for (auto& c : calls)
    {
        SCOPED_TRACE (c.name);
        // Proves that the call works before it is made to fail.
        ASSERT_EQ (TSTATUS_SUCCESS, c.call());

        // With a count of 2 the next two calls fail and the third succeeds.
        ASSERT_EQ (TSTATUS_SUCCESS, sim.failDriverCall (c.name, 2));
        EXPECT_NE (TSTATUS_SUCCESS, c.call());
        EXPECT_NE (TSTATUS_SUCCESS, c.call());
        EXPECT_EQ (TSTATUS_SUCCESS, c.call());

        ASSERT_EQ (TSTATUS_SUCCESS, sim.failDriverCall (c.name, KIVSIM_EVERY));
        for (int i = 0; i < 3; ++i)
            EXPECT_NE (TSTATUS_SUCCESS, c.call());

        // A count of 0 lifts a lasting failure here, while failRequests refuses a count of 0.
        ASSERT_EQ (TSTATUS_SUCCESS, sim.failDriverCall (c.name, 0));
        EXPECT_EQ (TSTATUS_SUCCESS, c.call());
    }

    // Not every entry point can be made to fail; an unsupported name is refused rather than
    // ignored.
    EXPECT_EQ (Status::invalidParameter, sim.failDriverCall ("OpenDeviceByIndex"));
    ASSERT_EQ (TSTATUS_SUCCESS, sim.failDriverCall ("SetSampleRate"));
    kivsim_reset_hooks();
    EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_SetSampleRate (h, 48000)) << "reset ends the failures";
}

TEST_F (SimHooks, ValuesBelongToTheConnectionAndAreFreshAfterAReplug)
{
    plug ("kiv8");
    // A gain other than 0, so that a kept value would show after the replug.
    ASSERT_EQ (TSTATUS_SUCCESS, set (inputControl, cur, 1, 0, { 0x00, 0x0C, 0, 0 }));
    TUSBAUDIO_CloseDevice (h);
    ASSERT_TRUE (sim.unplug (serial));

    // Uses the same serial again, so the test shows that values aren't kept by serial number. The
    // old handle is closed, and h must be opened anew.
    sim.plug ("kiv8", serial);
    h = openSerial (serial);
    ASSERT_NE (nullptr, h);
    Bytes gain (4, 0xEE);
    ASSERT_EQ (TSTATUS_SUCCESS, get (inputControl, cur, 1, 0, gain));
    EXPECT_EQ (Bytes (4, 0), gain) << "a replugged interface starts from its power-on values";
}
} // namespace

TEST_F (SimHooks, RequestLatencyDelaysEveryClassRequestUntilReset)
{
    plug ("kiv8");
    EXPECT_EQ (kivsim_get_request_latency(), 0u);
    // The latency is in microseconds; a refused value leaves the current one as it was.
    EXPECT_EQ (kivsim_set_request_latency (1000001), (uint32_t) kivsim::SimStatus::invalidParameter);
    EXPECT_EQ (kivsim_get_request_latency(), 0u);

    ASSERT_EQ (kivsim_set_request_latency (20000), 0u);
    EXPECT_EQ (kivsim_get_request_latency(), 20000u);

    // Only a lower bound: a request takes at least the latency, however busy the machine is.
    Bytes b (4);
    const auto start = std::chrono::steady_clock::now();
    // Three GETs and three SETs, so both directions count: 6 * 20000 us is at least 120 ms.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (TSTATUS_SUCCESS, get (inputControl, cur, 1, 0, b));
        EXPECT_EQ (TSTATUS_SUCCESS, set (inputControl, cur, 1, 0, { 0, 0, 0, 0 }));
    }
    EXPECT_GE (std::chrono::steady_clock::now() - start, std::chrono::microseconds (6 * 20000));

    kivsim_reset_hooks();
    EXPECT_EQ (kivsim_get_request_latency(), 0u);
}
