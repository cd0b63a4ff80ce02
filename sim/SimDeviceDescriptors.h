#pragma once

#include "sim/SimModel.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kivsim
{
class SimConfigurationBuilder;

/** The descriptors one simulated interface serves: its configuration descriptor
    set, laid out per model, and its table of string descriptors. */
class SimDeviceDescriptors
{
public:
    SimDeviceDescriptors (const SimModel& model, const std::string& serialNumber);

    struct ClockSource
    {
        uint8_t id;
        uint8_t nameString;
    };

    const std::vector<uint8_t>& getConfiguration() const noexcept { return configuration; }

    /** Text of string descriptor index; null for index 0 and unknown indexes. */
    const std::string* getString (uint8_t index) const noexcept;

    /** True when the AudioControl interface has a terminal, unit or clock with this id. */
    bool hasEntity (uint8_t id) const noexcept;

    const std::vector<ClockSource>& getClockSources() const noexcept { return clockSources; }

    static constexpr uint8_t internalClockId = 41;
    static constexpr uint8_t manufacturerString = 1;
    static constexpr uint8_t productString = 2;
    static constexpr uint8_t serialNumberString = 3;

private:
    uint8_t addString (std::string text);
    void addStreamingInterface (SimConfigurationBuilder&, uint8_t number, uint8_t terminalLink,
                                uint8_t channels, bool towardsDevice);

    std::vector<uint8_t> configuration;
    std::vector<uint8_t> entityIds;
    std::vector<std::string> strings; // index i + 1
    std::vector<ClockSource> clockSources;
};
} // namespace kivsim
