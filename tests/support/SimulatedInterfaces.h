#pragma once

#include "sim/KivSimHooks.h"

#include <string>
#include <vector>

namespace testsupport
{
/** Plugs simulated interfaces for one test and leaves nothing behind: every interface
    it plugged is unplugged and every driver fault cleared when it goes. Link the test
    with the simulated driver library (target kivusbaudioapi). */
class SimulatedInterfaces
{
public:
    SimulatedInterfaces() { kivsim_reset_hooks(); }

    ~SimulatedInterfaces()
    {
        kivsim_unplug_all();
        kivsim_reset_hooks();
    }

    /** Plugs a "kiv4", "kiv8" or "kiv16"; returns its serial number. */
    std::string plug (const std::string& model, const std::string& serial = {}, int release = KIVSIM_DEFAULT_RELEASE)
    {
        const auto id = kivsim_plug (model.c_str(), serial.empty() ? nullptr : serial.c_str(), release, nullptr);
        for (auto& i : list())
            if (i.connectionId == id)
                return i.serial;
        return {};
    }

    bool unplug (const std::string& serial) { return kivsim_unplug (serial.c_str()) != 0; }

    static std::vector<KivSimInterface> list()
    {
        std::vector<KivSimInterface> result (64);
        result.resize (kivsim_list (result.data(), (uint32_t) result.size()));
        return result;
    }

    /** Sets a control as the interface's front panel does; returns the status. */
    static uint32_t setControl (const std::string& serial, uint8_t entity, uint8_t selector, uint8_t channel,
                                const std::vector<uint8_t>& bytes)
    {
        return kivsim_set_control (serial.c_str(), entity, selector, channel, bytes.data(), (uint32_t) bytes.size());
    }

    /** A control's bytes, width bytes; empty when it cannot be read. */
    static std::vector<uint8_t> control (const std::string& serial, uint8_t entity, uint8_t selector, uint8_t channel, uint32_t width)
    {
        std::vector<uint8_t> bytes (width);
        if (kivsim_get_control (serial.c_str(), entity, selector, channel, bytes.data(), width) != 0)
            bytes.clear();
        return bytes;
    }

    /** An external clock appears at rate Hz (valid) or goes invalid. */
    static uint32_t setClock (const std::string& serial, uint8_t clockId, uint32_t rate, bool valid = true)
    {
        return kivsim_set_clock (serial.c_str(), clockId, rate, valid ? 1 : 0);
    }

    /** Level words (16 bits each) of a memory block; the interface's levels hold still. */
    static uint32_t setLevels (const std::string& serial, uint8_t entity, uint8_t offset, const std::vector<uint16_t>& words)
    {
        std::vector<uint8_t> bytes;
        for (auto w : words)
        {
            bytes.push_back ((uint8_t) w);
            bytes.push_back ((uint8_t) (w >> 8));
        }
        return kivsim_set_memory (serial.c_str(), entity, offset, bytes.data(), (uint32_t) bytes.size());
    }

    /** Clip bytes of a memory block; the interface's levels hold still. */
    static uint32_t setClipFlags (const std::string& serial, uint8_t entity, uint8_t offset, const std::vector<uint8_t>& flags)
    {
        return kivsim_set_memory (serial.c_str(), entity, offset, flags.data(), (uint32_t) flags.size());
    }

    /** The next count (KIVSIM_EVERY: every) requests matching fail; KIVSIM_ANY matches anything. */
    static uint32_t failRequests (const std::string& serial, int direction, int entity, int selector, int channel,
                                  int32_t count = KIVSIM_EVERY)
    {
        return kivsim_fail_requests (serial.c_str(), direction, entity, selector, channel, count);
    }

    /** The next count (KIVSIM_EVERY: every, 0: none) calls of a driver-level entry point fail. */
    static uint32_t failDriverCall (const std::string& name, int32_t count = KIVSIM_EVERY)
    {
        return kivsim_fail_driver_call (name.c_str(), count);
    }

    static uint32_t setBufferSizes (const std::vector<uint32_t>& sizes)
    {
        return kivsim_set_buffer_sizes (sizes.data(), (uint32_t) sizes.size());
    }

    static std::vector<KivSimRequest> requests (const std::string& serial)
    {
        std::vector<KivSimRequest> result (4096);
        result.resize (std::min<size_t> (result.size(), kivsim_request_log (serial.c_str(), result.data(), (uint32_t) result.size())));
        return result;
    }
};
} // namespace testsupport
