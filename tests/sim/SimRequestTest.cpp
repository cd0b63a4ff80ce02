// Class requests, the request log, and the driver-level clock, ASIO, streaming and
// firmware entry points.

#include "SimDriverFixture.h"

#include <cstring>
#include <set>

namespace
{
// Request codes of USB Audio Class 2; RANGE is used here only to show that it can't be set.
constexpr uint8_t cur = 1, range = 2, mem = 3;
constexpr uint8_t clockId = 41, inputControl = 58, mixer = 20;

class SimRequests : public SimInterfaceFixture
{
protected:
    // Each test starts with a kiv8 already plugged in.
    void SetUp() override { plug ("kiv8"); }
};

TEST_F (SimRequests, ValuesReadBackPerChannel)
{
    // Input control, preamp gain: four bytes per analogue input.
    ASSERT_EQ (TSTATUS_SUCCESS, set (inputControl, cur, 1, 2, { 0x00, 0x0C, 0, 0 }));

    // Filled with 0xEE so that the expected bytes, zeros included, must come from the driver.
    std::vector<uint8_t> value (4, 0xEE);
    ASSERT_EQ (TSTATUS_SUCCESS, get (inputControl, cur, 1, 2, value));
    EXPECT_EQ ((std::vector<uint8_t> { 0x00, 0x0C, 0, 0 }), value);

    std::vector<uint8_t> other (4, 0xEE);
    ASSERT_EQ (TSTATUS_SUCCESS, get (inputControl, cur, 1, 3, other));
    EXPECT_EQ (std::vector<uint8_t> (4, 0), other) << "another channel keeps its own value";
}

// Two layers can refuse a request. The driver rejects bad arguments itself and nothing is logged;
// a request that gets past it is logged even when the device stalls it. The log therefore tells
// which layer answered.
TEST_F (SimRequests, DeviceStallsWhatItCannotAnswerAndDriverRejectsBadArguments)
{
    uint8_t data[4] = {};
    uint32_t done = 0;

    struct Case { const char* what; bool isSet; uint8_t entity, request; void* data; uint32_t length; uint32_t status; bool reachesDevice; };
    // Selector 1 and channel 0 of the clock with 4 bytes is a valid GET, so these rows each change
    // the part they name. 0x10000 is one more than the 16-bit wLength of a USB request can hold.
    const Case cases[] = {
        { "GET into null data", false, clockId, cur, nullptr, 4, Status::invalidParameter, false },
        { "SET from null data", true, clockId, cur, nullptr, 4, Status::invalidParameter, false },
        { "length beyond wLength", false, clockId, cur, data, 0x10000, Status::invalidParameter, false },
        { "unknown entity", false, 99, cur, data, 4, Status::requestStalled, true },
        { "entity 0", true, 0, cur, data, 4, Status::requestStalled, true },
        { "request code 0", false, clockId, 0, data, 4, Status::requestStalled, true },
        { "request code 4", true, clockId, 4, data, 4, Status::requestStalled, true },
        { "SET RANGE", true, clockId, range, data, 4, Status::requestStalled, true },
        { "zero length", false, clockId, cur, data, 0, Status::requestStalled, true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Makes the count below that of this case alone.
        kivsim_clear_request_log (serial.c_str());
        const auto status = c.isSet ? TUSBAUDIO_AudioControlRequestSet (h, c.entity, c.request, 1, 0, c.data, c.length, &done, 1000)
                                    : TUSBAUDIO_AudioControlRequestGet (h, c.entity, c.request, 1, 0, c.data, c.length, &done, 1000);
        EXPECT_EQ (c.status, status);
        EXPECT_EQ (0u, done);

        const auto requests = log();
        // An ASSERT, because requests[0] is read next and must exist.
        ASSERT_EQ (c.reachesDevice ? 1u : 0u, requests.size());
        if (c.reachesDevice)
        {
            EXPECT_EQ (c.status, requests[0].status);
        }
    }
}

TEST_F (SimRequests, LogRecordsEachRequestUntilCleared)
{
    // The SET and the GET below carry the same two bytes, so both log entries can be compared with
    // the same values: one holds the data sent, the other the data returned.
    ASSERT_EQ (TSTATUS_SUCCESS, set (mixer, cur, 1, 5, { 0x80, 0xFC }));
    std::vector<uint8_t> value (2);
    ASSERT_EQ (TSTATUS_SUCCESS, get (mixer, cur, 1, 5, value));

    const auto requests = log();
    ASSERT_EQ (2u, requests.size());

    // Entries are in the order the requests were made, so entry 0 is the SET.
    for (size_t i = 0; i < 2; ++i)
    {
        SCOPED_TRACE (i);
        const auto& r = requests[i];
        EXPECT_EQ (i == 0 ? 1 : 0, r.isSet);
        EXPECT_EQ (mixer, r.entity);
        EXPECT_EQ (cur, r.request);
        EXPECT_EQ (1, r.selector);
        EXPECT_EQ (5, r.channel);
        EXPECT_EQ (2u, r.length);
        EXPECT_EQ (0x80, r.data[0]);
        EXPECT_EQ (0xFC, r.data[1]);
        EXPECT_EQ (TSTATUS_SUCCESS, r.status);
    }

    kivsim_clear_request_log (serial.c_str());
    EXPECT_TRUE (log().empty());
    // An unknown serial gives an empty log, not an error code.
    EXPECT_EQ (0u, kivsim_request_log ("NOT-PLUGGED", nullptr, 0));
}

TEST_F (SimRequests, SampleRateIsTheInternalClocksFrequency)
{
    uint32_t rate = 0;
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetCurrentSampleRate (h, &rate));
    EXPECT_EQ (48000u, rate);

    // 48000 comes last so that it is the current rate when the unsupported rates are tried below.
    for (uint32_t supported : { 44100u, 88200u, 96000u, 48000u })
    {
        ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_SetSampleRate (h, supported));
        std::vector<uint8_t> frequency (4);
        ASSERT_EQ (TSTATUS_SUCCESS, get (clockId, cur, 1, 0, frequency));
        uint32_t fromClock = 0;
        // Copies the bytes in the machine's own order, which matches the control's low-byte-first
        // order on a little-endian machine.
        std::memcpy (&fromClock, frequency.data(), 4);
        EXPECT_EQ (supported, fromClock);
    }

    // 47999 shows that a rate isn't rounded to the nearest supported one. After each refusal the
    // rate must still be 48000.
    for (uint32_t unsupported : { 0u, 32000u, 47999u, 192000u })
    {
        EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_SetSampleRate (h, unsupported)) << unsupported;
        ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetCurrentSampleRate (h, &rate));
        EXPECT_EQ (48000u, rate);
    }

    // Selector 2 of a clock source tells whether its signal is valid.
    std::vector<uint8_t> valid (1);
    ASSERT_EQ (TSTATUS_SUCCESS, get (clockId, cur, 2, 0, valid));
    EXPECT_EQ (1, valid[0]);

    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_GetCurrentSampleRate (h, nullptr));
}

TEST_F (SimRequests, ClockSourcesCarryTheDescriptorsClockName)
{
    TUsbAudioClockSource records[10];
    uint32_t count = 0;
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetSupportedClockSources (h, 10, records, &count));
    ASSERT_EQ (1u, count);
    // The unit id is the clock's id in the descriptors, 41; the separate clockSourceId is what
    // SetCurrentClockSource takes.
    EXPECT_EQ (clockId, records[0].clockSourceUnitId);
    EXPECT_EQ ("Internal Clock", text (records[0].clockNameString));

    EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_SetCurrentClockSource (h, records[0].clockSourceId));
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_SetCurrentClockSource (h, records[0].clockSourceId + 1));

    count = 0;
    // Asking with no room is how a caller learns the size: the call fails but still writes the
    // count. Null records are accepted only with a capacity of 0, as the last check here shows.
    EXPECT_EQ (Status::bufferTooSmall, TUSBAUDIO_GetSupportedClockSources (h, 0, nullptr, &count));
    EXPECT_EQ (1u, count) << "the count needed";
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_GetSupportedClockSources (h, 10, records, nullptr));
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_GetSupportedClockSources (h, 10, nullptr, &count));
}

TEST_F (SimRequests, StreamingModeAcceptsKnownModesOnly)
{
    EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_SetDeviceStreamingMode (h, 2, 1));
    EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_SetDeviceStreamingMode (h, 0, 0));
    // Mode 3 and the flag value 0x80 are tried separately, each beside a value accepted above, so
    // each refusal has one cause.
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_SetDeviceStreamingMode (h, 3, 1));
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_SetDeviceStreamingMode (h, 2, 0x80));
}

// Uses the plain driver fixture, so a test starts with nothing plugged in, which the first check
// needs.
class SimAsio : public SimDriverFixture {};

TEST_F (SimAsio, BufferSizeIsChosenFromTheListedSizes)
{
    TUsbAudioAsioInstanceInfo info {};
    EXPECT_EQ (Status::noSuchDevice, TUSBAUDIO_GetASIOInstanceInfo (0, &info)) << "no interface, no ASIO instance";

    sim.plug ("kiv8");
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetASIOInstanceInfo (0, &info));
    EXPECT_EQ (256u, info.currentBufferSize);
    // The default list has seven sizes, from 32 to 2048, in entries 0 to 6.
    EXPECT_EQ (32u, info.bufferSizes[0]);
    EXPECT_EQ (2048u, info.bufferSizes[6]);
    EXPECT_EQ (0u, info.bufferSizes[7]) << "unused entries are 0";

    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_SetASIOBufferPreferredSize (0, info.instanceId, 512, 0x10000));
    TUsbAudioAsioInstanceInfo after {};
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetASIOInstanceInfo (0, &after));
    EXPECT_EQ (512u, after.currentBufferSize);

    // One wrong argument each: a size not in the list, another instance id, another instance
    // index.
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_SetASIOBufferPreferredSize (0, info.instanceId, 500, 0x10000));
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_SetASIOBufferPreferredSize (0, info.instanceId + 1, 256, 0x10000));
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_SetASIOBufferPreferredSize (1, info.instanceId, 256, 0x10000));
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_GetASIOInstanceInfo (1, &info));
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_GetASIOInstanceInfo (0, nullptr));
    // The refused calls must have left the size chosen before them in place.
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetASIOInstanceInfo (0, &after));
    EXPECT_EQ (512u, after.currentBufferSize);
}

TEST (SimStatusText, EveryStatusHasItsOwnTextAndUnknownOnesAGenericOne)
{
    using Status = kivsim::SimStatus;
    std::set<std::string> texts;
    // Relies on the status codes being consecutive numbers between these two. insert reports false
    // for a text already in the set, which means two codes share it.
    for (uint32_t s = Status::invalidHandle; s <= Status::unknownModel; ++s)
    {
        const char* t = TUSBAUDIO_StatusCodeStringA (s);
        ASSERT_NE (nullptr, t);
        EXPECT_TRUE (texts.insert (t).second) << "status " << std::hex << s << " shares its text";
    }

    // Unknown codes aren't added to the set, so they may share one text with each other but not
    // with a known status.
    for (uint32_t unknown : { 1u, 0xEEFFFFFFu, 0xFFFFFFFFu })
    {
        const char* t = TUSBAUDIO_StatusCodeStringA (unknown);
        ASSERT_NE (nullptr, t);
        EXPECT_NE (0u, std::strlen (t));
        EXPECT_EQ (0u, texts.count (t));
    }
}
} // namespace
