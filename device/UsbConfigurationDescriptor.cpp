/*
 * Walks a configuration by the length byte that starts each descriptor and keeps the offsets of
 * those that fit whole; look-ups then copy one out by index.
 */
#include "device/UsbConfigurationDescriptor.h"

namespace UacLib
{
UsbConfigurationDescriptor::UsbConfigurationDescriptor (const void* bytes, size_t length, UsbDevice* device)
    : UsbDescriptor (bytes, length, device)
{
    // The configuration descriptor's own comes first and is not counted.
    const auto total = getLength();
    bool own = true;

    for (size_t offset = 0; offset < total;)
    {
        const size_t step = getData()[offset];
        // A zero step would loop forever. With offset 9 and step 9, a total of 18 still fits,
        // while 17 ends the walk.
        if (step == 0 || offset + step > total)
            break;

        if (! own)
            offsets.push_back (offset);

        own = false;
        offset += step;
    }
}

std::unique_ptr<UsbDescriptor> UsbConfigurationDescriptor::getDescriptor (int n) const
{
    if (n < 0 || n >= getNumDescriptors())
        return nullptr;

    const auto offset = offsets[(size_t) n];
    return std::make_unique<UsbDescriptor> (getData() + offset, getData()[offset], getDevice());
}

bool UsbConfigurationDescriptor::hasAudioInterface() const
{
    constexpr uint8_t interfaceDescriptor = 4, audioClass = 1;

    for (int i = 0;; ++i)
    {
        auto d = getDescriptor (i);
        if (d == nullptr)
            return false;

        // Byte 5 is the interface class, so at least 6 bytes are needed.
        if (d->getDescriptorType() == interfaceDescriptor && d->getLength() >= 6 && d->getByte (5) == audioClass)
            return true;
    }
}
} // namespace UacLib
