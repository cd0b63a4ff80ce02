#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <vector>

/** A device type for the audio-device chooser's tests: input devices with the given
    names and channel names, paced by hand (they never run on their own), one of them
    optionally failing to open. */
class ChooserTestDeviceType : public juce::AudioIODeviceType
{
public:
    struct Device
    {
        juce::String name;
        juce::StringArray inputChannels;
        juce::String openError; // not empty: opening fails with this text
    };

    ChooserTestDeviceType (const juce::String& name, std::vector<Device> devices);

    void scanForDevices() override { ++scans; }
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

    /** "In 1" ... "In n". */
    static juce::StringArray numberedChannels (const juce::String& prefix, int count);

    int scans = 0;

private:
    std::vector<Device> devices;
};
