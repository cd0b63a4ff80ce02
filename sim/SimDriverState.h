#pragma once

#include "sim/SimSharedMemory.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kivsim
{
/** What the driver holds for all interfaces together, shared by every process of the
    simulation folder: the ASIO instance's buffer sizes and the driver-level calls that
    are made to fail. */
class SimDriverState
{
public:
    /** Driver-level calls that a test or a person can make fail. */
    enum Call : uint32_t
    {
        getCurrentSampleRate,
        setSampleRate,
        getSupportedClockSources,
        setCurrentClockSource,
        getAsioInstanceInfo,
        setAsioBufferPreferredSize,
        setDeviceStreamingMode,
        callCount
    };

    /** Maps the driver state file, creating it with the defaults. */
    bool open (const std::string& path);
    bool isOpen() const noexcept { return memory.isOpen(); }

    /** The call named by its entry point, with or without "TUSBAUDIO_"; false when unknown. */
    static bool findCall (const std::string& name, Call& call);
    static const char* nameOf (Call) noexcept;

    /** The next count calls fail; -1 every one; 0 none. */
    uint32_t failCall (Call, int32_t count);

    /** True when this call is to fail now (and counts it). */
    bool takeFailure (Call);

    uint32_t getBufferSize() const;
    std::vector<uint32_t> getBufferSizes() const;

    /** Up to 32 sizes, each above 0; the current size stays. */
    uint32_t setBufferSizes (const std::vector<uint32_t>& sizes);

    /** size must be one of the listed sizes. */
    uint32_t setBufferSize (uint32_t size);

    /** How long every class request takes, as a real control transfer does (0 by default). */
    uint32_t getRequestLatency() const;
    uint32_t setRequestLatency (uint32_t microseconds);
    static constexpr uint32_t maxRequestLatency = 1000000;

    /** Default sizes, no failing calls, no request latency. */
    void reset();

    static constexpr size_t maxBufferSizes = 32;

private:
    SimSharedMemory memory;
};
} // namespace kivsim
