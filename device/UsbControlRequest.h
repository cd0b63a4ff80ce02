#pragma once

#include <juce_core/juce_core.h>

namespace UacLib
{
/** One control transfer. A GET (bit 0x80 of bmRequestType) receives its answer in data. */
class UsbControlRequest
{
public:
    /** bmRequestType is formed from the direction and type bits of requestType and the
        recipient bits of recipient: (requestType & 0xE0) | (recipient & 0x1F). */
    UsbControlRequest (uint8_t requestType, uint8_t recipient, uint8_t request,
                       uint16_t value, uint16_t index, const void* bytes, size_t length);

    bool isDeviceToHost() const noexcept { return (bmRequestType & 0x80) != 0; }

    uint8_t bmRequestType = 0;
    uint8_t bRequest = 0;
    uint16_t wValue = 0;
    uint16_t wIndex = 0;
    juce::MemoryBlock data;
};
} // namespace UacLib
