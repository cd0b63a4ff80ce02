/*
 * Lists connected interfaces as playback devices and creates a device for a chosen name. A scan
 * fills names and interfaces in step, so a position found in one is valid in the other. Once
 * scanned, a timer compares serial numbers and scans again when they differ.
 */
#include "sim/audio/SimAsioDeviceType.h"

#include "sim/audio/SimAsioDevice.h"

namespace kivsim
{
SimAsioDeviceType::SimAsioDeviceType (std::shared_ptr<const SimAudioOptions> o)
    : juce::AudioIODeviceType (typeName),
      options (std::move (o))
{
}

SimAsioDeviceType::~SimAsioDeviceType()
{
    stopTimer();
}

void SimAsioDeviceType::scanForDevices()
{
    // Read before the listing, so an interface plugged in between the two calls shows up as a
    // difference at the next timer check.
    scannedSerials = SimDriverConnection::pluggedSerials();
    interfaces = SimDriverConnection::listInterfaces();
    names.clear();

    for (auto& i : interfaces)
    {
        auto name = i.name;
        // Three interfaces with the name "Tessmar KIV 16" become "Tessmar KIV 16", "Tessmar KIV 16
        // 2" and "Tessmar KIV 16 3".
        for (int n = 2; names.contains (name); ++n)
            name = i.name + " " + juce::String (n);
        names.add (name);
    }

    if (! isTimerRunning())
        startTimer (plugCheckMilliseconds);
}

juce::StringArray SimAsioDeviceType::getDeviceNames (bool wantInputNames) const
{
    return wantInputNames ? juce::StringArray() : names;
}

int SimAsioDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    return device != nullptr ? getDeviceNames (asInput).indexOf (device->getName()) : -1;
}

juce::AudioIODevice* SimAsioDeviceType::createDevice (const juce::String& outputDeviceName, const juce::String&)
{
    const int index = names.indexOf (outputDeviceName);
    if (index < 0)
        return nullptr;

    const auto& i = interfaces[(size_t) index];
    return new SimAsioDevice (outputDeviceName, i.serial, i.playbackChannels, options);
}

void SimAsioDeviceType::timerCallback()
{
    if (SimDriverConnection::pluggedSerials() == scannedSerials)
        return;

    scanForDevices();
    callDeviceChangeListeners();
}
} // namespace kivsim
