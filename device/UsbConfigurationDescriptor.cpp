#include "device/UsbConfigurationDescriptor.h"

namespace UacLib
{
std::unique_ptr<UsbDescriptor> UsbConfigurationDescriptor::getDescriptor (int n) const
{
    if (n < 0)
        return nullptr;

    const auto total = getLength();
    size_t offset = 0;

    for (int i = -1; i <= n; ++i)
    {
        if (offset >= total)
            return nullptr;

        const size_t length = getData()[offset];
        if (length == 0 || offset + length > total)
            return nullptr;

        if (i == n)
            return std::make_unique<UsbDescriptor> (getData() + offset, length, getDevice());

        offset += length;
    }

    return nullptr;
}

bool UsbConfigurationDescriptor::hasAudioInterface() const
{
    constexpr uint8_t interfaceDescriptor = 4, audioClass = 1;

    for (int i = 0;; ++i)
    {
        auto d = getDescriptor (i);
        if (d == nullptr)
            return false;

        if (d->getDescriptorType() == interfaceDescriptor && d->getLength() >= 6 && d->getByte (5) == audioClass)
            return true;
    }
}
} // namespace UacLib
