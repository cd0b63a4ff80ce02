// Handles, enumeration snapshots, unplugged devices and the fault hooks.

#include "SimDriverFixture.h"

#include <cstring>
#include <functional>

namespace
{
class SimHandles : public SimDriverFixture {};

// Both opens share one handle with a count behind it: the first close leaves it working, the
// second ends it and a third is refused. Opening the same connection again gives the same handle
// value.
TEST_F (SimHandles, OpensAreCountedAndTheSameConnectionKeepsItsHandle)
{
    sim.plug ("kiv8", "A1");
    ASSERT_EQ (1u, enumerate());

    auto first = open (0);
    auto second = open (0);
    ASSERT_NE (nullptr, first);
    EXPECT_EQ (first, second);

    EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_CloseDevice (first));
    EXPECT_EQ ("A1", serialOf (first)) << "one open is left";

    EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_CloseDevice (first));
    TUsbAudioDeviceProperties p {};
    EXPECT_EQ (Status::invalidHandle, TUSBAUDIO_GetDeviceProperties (first, &p));
    EXPECT_EQ (Status::invalidHandle, TUSBAUDIO_CloseDevice (first));

    EXPECT_EQ (first, open (0)) << "reopening the same connection";
    TUSBAUDIO_CloseDevice (first);
}

TEST_F (SimHandles, DifferentConnectionsAndReplugsGetDifferentHandles)
{
    sim.plug ("kiv4", "A");
    sim.plug ("kiv16", "B");
    ASSERT_EQ (2u, enumerate());

    auto a = open (0);
    auto b = open (1);
    EXPECT_NE (a, b);
    EXPECT_EQ ("A", serialOf (a));
    EXPECT_EQ ("B", serialOf (b));

    // Same model and serial, but a new connection, and handles belong to connections. The old
    // handle must not come to life again for the replugged device.
    ASSERT_TRUE (sim.unplug ("A"));
    sim.plug ("kiv4", "A");
    auto replugged = openSerial ("A");
    ASSERT_NE (nullptr, replugged);
    EXPECT_NE (a, replugged);
    EXPECT_NE (b, replugged);

    TUsbAudioDeviceProperties p {};
    // A lost device and a bad handle are told apart: the handle reports disconnected until it is
    // closed, and invalid from then on.
    EXPECT_EQ (Status::deviceDisconnected, TUSBAUDIO_GetDeviceProperties (a, &p)) << "the old connection is gone";
    EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_CloseDevice (a));
    EXPECT_EQ (Status::invalidHandle, TUSBAUDIO_GetDeviceProperties (a, &p));
}

TEST_F (SimHandles, EnumerationIsASnapshotInPlugOrder)
{
    sim.plug ("kiv16", "FIRST");
    ASSERT_EQ (1u, enumerate());

    sim.plug ("kiv4", "SECOND");
    EXPECT_EQ (1u, TUSBAUDIO_GetDeviceCount()) << "until the next enumeration";

    ASSERT_EQ (2u, enumerate());
    auto first = open (0);
    auto second = open (1);
    EXPECT_EQ ("FIRST", serialOf (first));
    EXPECT_EQ ("SECOND", serialOf (second));

    ASSERT_TRUE (sim.unplug ("FIRST"));
    TUsbAudioHandle h = nullptr;
    // The snapshot still has FIRST at index 0, so the open fails instead of sliding on to SECOND.
    EXPECT_EQ (Status::deviceDisconnected, TUSBAUDIO_OpenDeviceByIndex (0, &h));
    EXPECT_EQ (nullptr, h);
    // Two devices are in the snapshot, so 0 and 1 are its indices and 2 is the first one past the
    // end.
    EXPECT_EQ (Status::noSuchDevice, TUSBAUDIO_OpenDeviceByIndex (2, &h));
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_OpenDeviceByIndex (1, nullptr));

    EXPECT_EQ (1u, enumerate());
    // The new snapshot moves SECOND from index 1 to 0, yet its handle is the same, as it depends
    // on the connection and not on the index.
    EXPECT_EQ (second, open (0));
}

// Every per-device entry point, called with a given handle and sensible arguments.
struct DeviceCall
{
    const char* name;
    std::function<TUsbAudioStatus (TUsbAudioHandle)> call;
};

// The table is built once and shared. Its lambdas write to static buffers, which need no capture
// and outlive the call; each use overwrites them, so only the returned status is meaningful.
const std::vector<DeviceCall>& deviceCalls()
{
    static uint8_t bytes[1024];
    static uint16_t text[256];
    static TUsbAudioDeviceProperties properties;
    static TUsbAudioClockSource clocks[10];
    static uint32_t value;

    static const std::vector<DeviceCall> calls {
        { "GetDeviceProperties", [] (auto h) { return TUSBAUDIO_GetDeviceProperties (h, &properties); } },
        { "GetUsbConfigDescriptor", [] (auto h) { return TUSBAUDIO_GetUsbConfigDescriptor (h, bytes, sizeof (bytes), &value); } },
        { "GetUsbStringDescriptorString", [] (auto h) { return TUSBAUDIO_GetUsbStringDescriptorString (h, 1, 0, text, sizeof (text)); } },
        { "AudioControlRequestGet", [] (auto h) { return TUSBAUDIO_AudioControlRequestGet (h, 41, 1, 1, 0, bytes, 4, &value, 1000); } },
        { "AudioControlRequestSet", [] (auto h) { return TUSBAUDIO_AudioControlRequestSet (h, 41, 1, 1, 0, bytes, 4, &value, 1000); } },
        { "GetCurrentSampleRate", [] (auto h) { return TUSBAUDIO_GetCurrentSampleRate (h, &value); } },
        { "SetSampleRate", [] (auto h) { return TUSBAUDIO_SetSampleRate (h, 48000); } },
        { "GetSupportedClockSources", [] (auto h) { return TUSBAUDIO_GetSupportedClockSources (h, 10, clocks, &value); } },
        { "SetCurrentClockSource", [] (auto h) { return TUSBAUDIO_SetCurrentClockSource (h, 0); } },
        { "SetDeviceStreamingMode", [] (auto h) { return TUSBAUDIO_SetDeviceStreamingMode (h, 2, 1); } },
    };
    return calls;
}

TEST_F (SimHandles, EveryDeviceCallWorksOnAnOpenHandleAndFailsOnABadOne)
{
    sim.plug ("kiv8", "OPEN");
    sim.plug ("kiv8", "GONE");
    auto good = openSerial ("OPEN");
    auto gone = openSerial ("GONE");
    ASSERT_NE (nullptr, good);
    ASSERT_NE (nullptr, gone);
    // Unplugged only after the open, which gives a handle that is known but has lost its device.
    ASSERT_TRUE (sim.unplug ("GONE"));

    // Null, an arbitrary value and all bits set: none was ever handed out, so each must be refused
    // by lookup and not followed as a pointer.
    const TUsbAudioHandle unknown[] = { nullptr, reinterpret_cast<TUsbAudioHandle> (0x1234), reinterpret_cast<TUsbAudioHandle> (~(uintptr_t) 0) };

    for (auto& c : deviceCalls())
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (TSTATUS_SUCCESS, c.call (good));
        EXPECT_EQ (Status::deviceDisconnected, c.call (gone));
        for (auto h : unknown)
            EXPECT_EQ (Status::invalidHandle, c.call (h));
    }

    // Closing is the step that changes the answer, so the loop runs again and now expects an
    // invalid handle from every call.
    EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_CloseDevice (gone)) << "a removed device's handle can still be closed";
    for (auto& c : deviceCalls())
        EXPECT_EQ (Status::invalidHandle, c.call (gone)) << c.name;
}

TEST_F (SimHandles, PropertiesDescribeThePluggedInterface)
{
    struct Case { const char* model; const char* name; uint32_t productId; int release; uint32_t expectedRelease; };
    // The first three cases take the release each model has by default; the last one shows that a
    // given release, 0x0399, replaces the 0x0412 of a kiv8.
    const Case cases[] = {
        { "kiv4", "KIV 4", 6, KIVSIM_DEFAULT_RELEASE, 0x0412 },
        { "kiv8", "KIV 8", 7, KIVSIM_DEFAULT_RELEASE, 0x0412 },
        { "kiv16", "KIV 16", 10, KIVSIM_DEFAULT_RELEASE, 0x0105 },
        { "kiv8", "KIV 8", 7, 0x0399, 0x0399 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (std::string (c.model) + " " + std::to_string (c.expectedRelease));
        const auto serial = sim.plug (c.model, {}, c.release);
        ASSERT_FALSE (serial.empty());

        auto h = openSerial (serial);
        ASSERT_NE (nullptr, h);
        TUsbAudioDeviceProperties p;
        // Filled with a pattern instead of zeros, so a field or a string's end that the driver
        // fails to write does not pass for a correct zero.
        std::memset (&p, 0xAB, sizeof (p));
        ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetDeviceProperties (h, &p));
        EXPECT_EQ (0x7E55u, p.usbVendorId);
        EXPECT_EQ (c.productId, p.usbProductId);
        EXPECT_EQ (c.expectedRelease, p.usbRevisionId);
        EXPECT_EQ (serial, text (p.serialNumberString));
        EXPECT_EQ (c.name, text (p.productString));
        EXPECT_EQ ("Tessmar", text (p.manufacturerString));
        EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_CloseDevice (h));
        sim.unplug (serial);
    }
}

TEST_F (SimHandles, PlugRejectsBadModelsSerialsReleasesAndDuplicates)
{
    struct Case { const char* model; const char* serial; int32_t release; uint32_t status; };
    // The release has to fit 16 bits, so 0x10000 is one too high, and -2 is refused as negative.
    // The duplicate differs in model from the plugged device, which shows that the serial alone
    // must be unique.
    const Case cases[] = {
        { "kiv5", "X", KIVSIM_DEFAULT_RELEASE, Status::unknownModel },
        { nullptr, "X", KIVSIM_DEFAULT_RELEASE, Status::unknownModel },
        { "kiv8", "has space", KIVSIM_DEFAULT_RELEASE, Status::invalidParameter },
        { "kiv8", "new\nline", KIVSIM_DEFAULT_RELEASE, Status::invalidParameter },
        { "kiv8", "X", 0x10000, Status::invalidParameter },
        { "kiv8", "X", -2, Status::invalidParameter },
        { "kiv8", "TAKEN", KIVSIM_DEFAULT_RELEASE, Status::alreadyPlugged },
    };

    sim.plug ("kiv4", "TAKEN");

    for (auto& c : cases)
    {
        // Reset for each case so that a status left from the one before cannot satisfy the check.
        uint32_t status = 0;
        EXPECT_EQ (0u, kivsim_plug (c.model, c.serial, c.release, &status)) << c.serial;
        EXPECT_EQ (c.status, status) << c.serial;
    }

    EXPECT_EQ (1u, sim.list().size());
}

TEST_F (SimHandles, FaultHooksHitOnlyTheNamedDeviceUntilReset)
{
    sim.plug ("kiv8", "BAD");
    sim.plug ("kiv8", "GOOD");
    // Armed before the enumeration: the device is still listed and opens normally, and only the
    // two queries fail.
    kivsim_fail_properties ("BAD", 1);
    kivsim_fail_config_descriptor ("BAD", 1);

    ASSERT_EQ (2u, enumerate());
    auto bad = open (0);
    auto good = open (1);

    TUsbAudioDeviceProperties p {};
    uint8_t bytes[1024];
    uint32_t length = 0;
    EXPECT_NE (TSTATUS_SUCCESS, TUSBAUDIO_GetDeviceProperties (bad, &p));
    EXPECT_NE (TSTATUS_SUCCESS, TUSBAUDIO_GetUsbConfigDescriptor (bad, bytes, sizeof (bytes), &length));
    EXPECT_EQ ("GOOD", serialOf (good));
    EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetUsbConfigDescriptor (good, bytes, sizeof (bytes), &length));

    // The handle opened while the faults were on works at once after the reset, without a new
    // enumeration or open.
    kivsim_reset_hooks();
    EXPECT_EQ ("BAD", serialOf (bad));
    EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetUsbConfigDescriptor (bad, bytes, sizeof (bytes), &length));
}

TEST_F (SimHandles, OpenFailsTheRequestedNumberOfTimes)
{
    sim.plug ("kiv16");
    ASSERT_EQ (1u, enumerate());
    // Each failed attempt uses up one of the two, so the third open succeeds. The API is called
    // directly because open() would count the expected failures as test failures.
    kivsim_fail_next_opens (2);

    TUsbAudioHandle h = nullptr;
    EXPECT_EQ (Status::openFailed, TUSBAUDIO_OpenDeviceByIndex (0, &h));
    EXPECT_EQ (Status::openFailed, TUSBAUDIO_OpenDeviceByIndex (0, &h));
    EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_OpenDeviceByIndex (0, &h));
    EXPECT_NE (nullptr, h);
}

TEST_F (SimHandles, ApiVersionAnswersFollowTheHooks)
{
    // The major version is in the upper 16 bits, so the shift leaves 5.
    EXPECT_EQ (5u, TUSBAUDIO_GetApiVersion() >> 16);
    EXPECT_TRUE (TUSBAUDIO_CheckApiVersion (5, 0));
    EXPECT_FALSE (TUSBAUDIO_CheckApiVersion (4, 0));
    // The check takes 5.0 but not 5.1, so a minor version above the driver's own is refused, as is
    // the other major version 4.
    EXPECT_FALSE (TUSBAUDIO_CheckApiVersion (5, 1));

    kivsim_set_api_major_version (4);
    EXPECT_EQ (4u, TUSBAUDIO_GetApiVersion() >> 16);
    EXPECT_TRUE (TUSBAUDIO_CheckApiVersion (5, 0)) << "the reported version and the check are separate hooks";

    kivsim_set_check_api_version (0);
    EXPECT_FALSE (TUSBAUDIO_CheckApiVersion (5, 0));

    // One reset undoes both hooks, the reported version and the forced answer of the check.
    kivsim_reset_hooks();
    EXPECT_EQ (5u, TUSBAUDIO_GetApiVersion() >> 16);
    EXPECT_TRUE (TUSBAUDIO_CheckApiVersion (5, 0));
}
} // namespace
