/*
 * Drives the simulated interfaces through the same TUSBAUDIO calls an application uses, with
 * simulated hardware supplied by the sim member. Control runs from plugging, through an
 * enumeration that fixes the index list, to an open by index that yields the handle the other
 * helpers take. The helpers report failures through non-fatal expectations or empty results, so a
 * test goes on after one unless it asserts for itself. The second fixture adds one opened
 * interface whose serial and handle are shared by its request helpers, so plug has to run before
 * them.
 */
#pragma once

#include "sim/KivSimDriverApi.h"
#include "sim/KivSimHooks.h"
#include "sim/SimStatus.h"
#include "tests/support/SimulatedInterfaces.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/** Base of the simulated driver's tests: a clean set of interfaces and hooks per test,
    and the few steps every test takes through the driver's API. */
class SimDriverFixture : public ::testing::Test
{
protected:
    using Status = kivsim::SimStatus;

    testsupport::SimulatedInterfaces sim;

    /* GoogleTest calls this before it destroys the fixture, so the notification is removed while
       sim still exists. */
    void TearDown() override { TUSBAUDIO_UnregisterPnpNotification(); }

    static uint32_t enumerate()
    {
        EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_EnumerateDevices());
        return TUSBAUDIO_GetDeviceCount();
    }

    /* The index counts within the last enumeration, so enumerate() has to come first, and again
       after a plug that should be seen. */
    static TUsbAudioHandle open (uint32_t index)
    {
        TUsbAudioHandle h = nullptr;
        EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_OpenDeviceByIndex (index, &h));
        return h;
    }

    /** Enumerates and opens the interface with this serial number; null when it is not listed. */
    static TUsbAudioHandle openSerial (const std::string& serial)
    {
        const auto count = enumerate();
        for (uint32_t i = 0; i < count; ++i)
        {
            TUsbAudioHandle h = nullptr;
            /* An entry that cannot be opened, such as one unplugged since the enumeration, is
               passed over and the search goes on. */
            if (TUSBAUDIO_OpenDeviceByIndex (i, &h) != TSTATUS_SUCCESS)
                continue;
            /* A match stays open and the caller owns that open; entries that do not match are
               closed again. Failing properties read as an empty serial, so such a device does not
               match a real one. */
            if (serialOf (h) == serial)
                return h;
            TUSBAUDIO_CloseDevice (h);
        }
        return nullptr;
    }

    /* Each unit is cut to one char, so only ASCII text survives unchanged, and the input must end
       in a zero unit. */
    static std::string text (const uint16_t* utf16)
    {
        std::string s;
        for (; *utf16 != 0; ++utf16)
            s += (char) *utf16;
        return s;
    }

    static std::string serialOf (TUsbAudioHandle h)
    {
        TUsbAudioDeviceProperties p {};
        if (TUSBAUDIO_GetDeviceProperties (h, &p) != TSTATUS_SUCCESS)
            return {};
        return text (p.serialNumberString);
    }

    static std::vector<uint8_t> configuration (TUsbAudioHandle h)
    {
        std::vector<uint8_t> bytes (1024);
        uint32_t length = 0;
        EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetUsbConfigDescriptor (h, bytes.data(), (uint32_t) bytes.size(), &length));
        /* Cut to the length the driver reported, so callers see no padding from the 1024-byte
           buffer. */
        bytes.resize (length);
        return bytes;
    }

    static std::string stringDescriptor (TUsbAudioHandle h, uint8_t index)
    {
        uint16_t buffer[512] = {};
        /* The size is passed in bytes: 512 units make 1024. */
        if (TUSBAUDIO_GetUsbStringDescriptorString (h, index, 0x0409, buffer, sizeof (buffer)) != TSTATUS_SUCCESS)
            return {};
        return text (buffer);
    }
};

/** A fixture with one plugged and opened interface and its class requests. */
class SimInterfaceFixture : public SimDriverFixture
{
protected:
    std::string serial;
    TUsbAudioHandle h = nullptr;

    void plug (const char* model)
    {
        serial = sim.plug (model);
        h = openSerial (serial);
        /* A fatal assertion only leaves plug() itself; the calling test runs on with a null handle
           unless it checks for that. */
        ASSERT_NE (nullptr, h);
    }

    /** A GET; the transferred count is the length on success, else 0. */
    TUsbAudioStatus get (uint8_t entity, uint8_t request, uint8_t selector, uint8_t channel, std::vector<uint8_t>& data)
    {
        /* Starts at a value that is neither 0 nor a likely length, so the check below also proves
           that a failed request writes 0. */
        uint32_t done = 99;
        const auto status = TUSBAUDIO_AudioControlRequestGet (h, entity, request, selector, channel, data.data(),
                                                              (uint32_t) data.size(), &done, 1000);
        EXPECT_EQ (status == TSTATUS_SUCCESS ? data.size() : 0u, done);
        return status;
    }

    /* Takes the bytes by value, which gives the driver call a writable buffer without touching the
       caller's data. */
    TUsbAudioStatus set (uint8_t entity, uint8_t request, uint8_t selector, uint8_t channel, std::vector<uint8_t> data)
    {
        uint32_t done = 0;
        return TUSBAUDIO_AudioControlRequestSet (h, entity, request, selector, channel, data.data(),
                                                 (uint32_t) data.size(), &done, 1000);
    }

    std::vector<KivSimRequest> log() const { return testsupport::SimulatedInterfaces::requests (serial); }
};
