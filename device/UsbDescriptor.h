#pragma once

#include <juce_core/juce_core.h>

namespace UacLib
{
class UsbDevice;

/** One raw USB descriptor: a deep copy of its bytes and the device it came from. */
class UsbDescriptor
{
public:
    UsbDescriptor (const void* bytes, size_t length, UsbDevice* device);
    virtual ~UsbDescriptor() = default;

    UsbDescriptor (const UsbDescriptor&) = default;
    UsbDescriptor& operator= (const UsbDescriptor&) = default;

    /** The descriptor's second byte when its length is at least 2 and at least its
        first byte, else 0. */
    uint8_t getDescriptorType() const noexcept;

    const uint8_t* getData() const noexcept { return static_cast<const uint8_t*> (bytes.getData()); }
    size_t getLength() const noexcept { return bytes.getSize(); }

    /** Byte i of the descriptor, 0 past its end. */
    uint8_t getByte (size_t i) const noexcept { return i < getLength() ? getData()[i] : 0; }

    UsbDevice* getDevice() const noexcept { return device; }

private:
    juce::MemoryBlock bytes;
    UsbDevice* device = nullptr;
};
} // namespace UacLib
