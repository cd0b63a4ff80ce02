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

    static std::vector<KivSimRequest> requests (const std::string& serial)
    {
        std::vector<KivSimRequest> result (4096);
        result.resize (std::min<size_t> (result.size(), kivsim_request_log (serial.c_str(), result.data(), (uint32_t) result.size())));
        return result;
    }
};
} // namespace testsupport
