/*
 * Copies a descriptor's bytes and reads its type; a null pointer gives an empty descriptor,
 * whatever length is passed.
 */
#include "device/UsbDescriptor.h"

namespace UacLib
{
UsbDescriptor::UsbDescriptor (const void* data, size_t length, UsbDevice* owner)
    : bytes (data, data != nullptr ? length : 0), device (owner)
{
}

uint8_t UsbDescriptor::getDescriptorType() const noexcept
{
    const auto length = getLength();
    return (length >= 2 && length >= getByte (0)) ? getByte (1) : 0;
}
} // namespace UacLib
