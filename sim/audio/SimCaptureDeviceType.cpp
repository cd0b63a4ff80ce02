/*
 * Offers two fixed capture devices and turns a chosen name into a SimCaptureDevice with the
 * matching signal.
 */
#include "sim/audio/SimCaptureDeviceType.h"

#include "sim/audio/SimCaptureDevice.h"

namespace kivsim
{
SimCaptureDeviceType::SimCaptureDeviceType (std::shared_ptr<const SimAudioOptions> o)
    : juce::AudioIODeviceType (typeName),
      options (std::move (o))
{
}

juce::StringArray SimCaptureDeviceType::getDeviceNames (bool wantInputNames) const
{
    if (! wantInputNames)
        return {};

    return { sineName, silenceName };
}

int SimCaptureDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    // The list of output names is empty, so a lookup with asInput false gives -1 for every device.
    return device != nullptr ? getDeviceNames (asInput).indexOf (device->getName()) : -1;
}

juce::AudioIODevice* SimCaptureDeviceType::createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName)
{
    // These devices have no outputs, so a request that names one gets null, even if its input name
    // is valid.
    if (outputDeviceName.isNotEmpty())
        return nullptr;

    if (inputDeviceName == sineName)
        return new SimCaptureDevice (inputDeviceName, SimCaptureDevice::Signal::sine, options);
    if (inputDeviceName == silenceName)
        return new SimCaptureDevice (inputDeviceName, SimCaptureDevice::Signal::silence, options);

    return nullptr;
}
} // namespace kivsim
