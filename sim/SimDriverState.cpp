/*
 * Keeps the ASIO buffer sizes, failure counts and request latency in one block of shared memory,
 * so a change made in one process is seen by the next read in another. Callers map the block with
 * open; until that succeeds, reads answer with built-in values and writes return
 * folderUnavailable. After that, access goes through memory.locked, which hands the payload to a
 * lambda, so a check and the write that depends on it form one step. Arguments are checked before
 * the mapping, except in setBufferSize, whose valid values are in the block itself.
 */
#include "sim/SimDriverState.h"

#include "sim/SimStatus.h"

#include <algorithm>
#include <cstring>

namespace kivsim
{
namespace
{
constexpr uint32_t layoutVersion = 2;
constexpr uint32_t defaultBufferSize = 256;
constexpr uint32_t defaultBufferSizes[] = { 32, 64, 128, 256, 512, 1024, 2048 };

// Indexed by Call, so the order must follow the enum. The assertion below catches a missing or
// extra name but not two that are swapped.
const char* const callNames[] = {
    "GetCurrentSampleRate", "SetSampleRate", "GetSupportedClockSources", "SetCurrentClockSource",
    "GetASIOInstanceInfo", "SetASIOBufferPreferredSize", "SetDeviceStreamingMode",
};
static_assert (std::size (callNames) == SimDriverState::callCount, "a name per call");

// Mapped by several processes at once, so it holds plain fixed-width values and no pointers. Only
// the first sizeCount entries of sizes are valid.
struct Shared
{
    uint32_t bufferSize;
    uint32_t sizeCount;
    uint32_t sizes[SimDriverState::maxBufferSizes];
    int32_t failures[SimDriverState::callCount];
    uint32_t requestLatencyMicros;
};

Shared& sharedOf (uint8_t* payload) { return *reinterpret_cast<Shared*> (payload); }

void setDefaults (Shared& s)
{
    std::memset (&s, 0, sizeof (s));
    s.bufferSize = defaultBufferSize;
    s.sizeCount = (uint32_t) std::size (defaultBufferSizes);
    std::copy (std::begin (defaultBufferSizes), std::end (defaultBufferSizes), s.sizes);
}
} // namespace

bool SimDriverState::open (const std::string& path)
{
    return memory.open (path, layoutVersion, sizeof (Shared),
                        [] (uint8_t* payload) { setDefaults (sharedOf (payload)); });
}

bool SimDriverState::findCall (const std::string& name, Call& call)
{
    // The prefix is optional and case matters: "TUSBAUDIO_SetSampleRate" becomes "SetSampleRate",
    // which matches index 1, the Call setSampleRate. An unknown name leaves call as it was.
    const std::string prefix = "TUSBAUDIO_";
    const auto bare = name.compare (0, prefix.size(), prefix) == 0 ? name.substr (prefix.size()) : name;

    for (uint32_t c = 0; c < callCount; ++c)
        if (bare == callNames[c])
        {
            call = (Call) c;
            return true;
        }

    return false;
}

const char* SimDriverState::nameOf (Call c) noexcept
{
    return c < callCount ? callNames[c] : "";
}

uint32_t SimDriverState::failCall (Call c, int32_t count)
{
    if (c >= callCount || count < -1)
        return SimStatus::invalidParameter;
    if (! isOpen())
        return SimStatus::folderUnavailable;

    return memory.locked ([&] (uint8_t* payload) -> uint32_t
    {
        sharedOf (payload).failures[c] = count;
        return SimStatus::success;
    });
}

bool SimDriverState::takeFailure (Call c)
{
    return isOpen() && c < callCount && memory.locked ([&] (uint8_t* payload)
    {
        // Testing and counting down under the same lock keeps two processes from both using up the
        // last failure. A count of 2 goes to 1, then 0, and the third call passes; -1 is not
        // reduced, so calls fail until failCall or reset changes it.
        auto& remaining = sharedOf (payload).failures[c];
        if (remaining == 0)
            return false;
        if (remaining > 0)
            --remaining;
        return true;
    });
}

uint32_t SimDriverState::getBufferSize() const
{
    return isOpen() ? memory.locked ([] (uint8_t* payload) { return sharedOf (payload).bufferSize; }) : defaultBufferSize;
}

std::vector<uint32_t> SimDriverState::getBufferSizes() const
{
    if (! isOpen())
        return {};

    return memory.locked ([] (uint8_t* payload)
    {
        const auto& s = sharedOf (payload);
        return std::vector<uint32_t> (s.sizes, s.sizes + std::min<uint32_t> (s.sizeCount, maxBufferSizes));
    });
}

uint32_t SimDriverState::setBufferSizes (const std::vector<uint32_t>& sizes)
{
    // The length must be checked before the copy into the fixed array. An empty list is accepted,
    // and setBufferSize then refuses any size.
    if (sizes.size() > maxBufferSizes || std::count (sizes.begin(), sizes.end(), 0u) != 0)
        return SimStatus::invalidParameter;
    if (! isOpen())
        return SimStatus::folderUnavailable;

    return memory.locked ([&] (uint8_t* payload) -> uint32_t
    {
        auto& s = sharedOf (payload);
        std::fill (std::begin (s.sizes), std::end (s.sizes), 0u);
        std::copy (sizes.begin(), sizes.end(), s.sizes);
        s.sizeCount = (uint32_t) sizes.size();
        return SimStatus::success;
    });
}

uint32_t SimDriverState::setBufferSize (uint32_t size)
{
    if (! isOpen())
        return SimStatus::folderUnavailable;

    return memory.locked ([&] (uint8_t* payload) -> uint32_t
    {
        auto& s = sharedOf (payload);
        const auto end = s.sizes + std::min<uint32_t> (s.sizeCount, maxBufferSizes);
        if (size == 0 || std::find (s.sizes, end, size) == end)
            return SimStatus::invalidParameter;

        s.bufferSize = size;
        return SimStatus::success;
    });
}

uint32_t SimDriverState::getRequestLatency() const
{
    if (! isOpen())
        return 0;

    return memory.locked ([] (uint8_t* payload) { return sharedOf (payload).requestLatencyMicros; });
}

uint32_t SimDriverState::setRequestLatency (uint32_t microseconds)
{
    if (microseconds > maxRequestLatency)
        return SimStatus::invalidParameter;
    if (! isOpen())
        return SimStatus::folderUnavailable;

    return memory.locked ([&] (uint8_t* payload) -> uint32_t
    {
        sharedOf (payload).requestLatencyMicros = microseconds;
        return SimStatus::success;
    });
}

void SimDriverState::reset()
{
    if (isOpen())
        memory.locked ([] (uint8_t* payload) { setDefaults (sharedOf (payload)); });
}
} // namespace kivsim
