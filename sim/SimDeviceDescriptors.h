#pragma once

#include "sim/SimModel.h"
#include "sim/SimTopology.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kivsim
{
class SimConfigurationBuilder;

/** The descriptors one simulated interface serves: its configuration descriptor
    set, written from the model's topology, and its table of string descriptors. */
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
    const SimTopology& getTopology() const noexcept { return topology; }

    /** Text of string descriptor index; null for index 0 and unknown indexes. */
    const std::string* getString (uint8_t index) const noexcept;

    const std::vector<ClockSource>& getClockSources() const noexcept { return clockSources; }

    static constexpr uint8_t manufacturerString = 1;
    static constexpr uint8_t productString = 2;
    static constexpr uint8_t serialNumberString = 3;

private:
    uint8_t addString (std::string text);
    void addStreamingInterface (SimConfigurationBuilder&, uint8_t number, uint8_t terminalLink,
                                uint8_t channels, bool towardsDevice);

    const SimTopology& topology;
    std::vector<uint8_t> configuration;
    std::vector<std::string> strings; // index i + 1
    std::vector<ClockSource> clockSources;
};
} // namespace kivsim
