#pragma once

#include <cstdint>

namespace kivsim
{
/** The simulated driver's status codes. 0 is success; every other value is a
    failure the way the real driver reports one, with a text for each. */
struct SimStatus
{
    enum Code : uint32_t
    {
        success = 0,
        invalidHandle = 0xEE000001,
        deviceDisconnected,
        invalidParameter,
        bufferTooSmall,
        notSupported,
        requestStalled,
        busy,
        timeout,
        noSuchDevice,
        openFailed,
        requestFailed,
        folderUnavailable,
        alreadyPlugged,
        unknownModel
    };

    /** Text for a status; a generic text for an unknown one, never null. */
    static const char* text (uint32_t status) noexcept;
};
} // namespace kivsim
