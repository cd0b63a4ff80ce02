#pragma once

#include <juce_core/juce_core.h>

namespace UacLib
{
/** One control transfer. A GET (bit 0x80 of bmRequestType) receives its answer in data. */
class UsbControlRequest
{
public:
    /** bmRequestType is formed from the direction and type bits of requestType and the
        recipient bits of recipient: (requestType & 0xE0) | (recipient & 0x1F).
        Without bytes, the data is length zero bytes. */
    UsbControlRequest (uint8_t requestType, uint8_t recipient, uint8_t request,
                       uint16_t value, uint16_t index, const void* bytes, size_t length);

    bool isDeviceToHost() const noexcept { return (bmRequestType & 0x80) != 0; }

    /** The transfer's bytes. Short transfers, which is nearly all of them, live inside the
        request, so the polls make no heap allocation. */
    class Bytes
    {
    public:
        void assign (const void* bytes, size_t length);

        uint8_t* getData() noexcept { return heap != nullptr ? heap.get() : inlineBytes; }
        const uint8_t* getData() const noexcept { return heap != nullptr ? heap.get() : inlineBytes; }
        size_t getSize() const noexcept { return size; }
        uint8_t operator[] (size_t i) const noexcept { return i < size ? getData()[i] : 0; }

    private:
        static constexpr size_t inlineCapacity = 256;
        uint8_t inlineBytes[inlineCapacity] = {};
        juce::HeapBlock<uint8_t> heap;
        size_t size = 0;
    };

    uint8_t bmRequestType = 0;
    uint8_t bRequest = 0;
    uint16_t wValue = 0;
    uint16_t wIndex = 0;
    Bytes data;
};
} // namespace UacLib
