/*
 * Decides whether a device or a configuration offers audio; a device is judged by a copy of its
 * configuration 0.
 */
#include "device/UsbDevice.h"

#include "device/UsbConfigurationDescriptor.h"

namespace UacLib
{
bool isAudioDevice (UsbDevice* device)
{
    if (device == nullptr)
        return false;

    auto configuration = device->getConfigurationDescriptor (0);
    return configuration != nullptr && configuration->hasAudioInterface();
}

bool isAudioDevice (const UsbConfigurationDescriptor& configuration)
{
    return configuration.hasAudioInterface();
}
} // namespace UacLib
