#pragma once

#include "sim/audio/SimAudioOptions.h"
#include "sim/audio/SimDriverConnection.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

namespace kivsim
{
/** The simulated driver's "ASIO" device type: one output device per connected
    interface, named after its maker and product ("Tessmar KIV 16"; a second interface
    of the same model gets " 2" and so on). While it has been scanned it watches the
    plugged set and, when that changes, scans again and tells its listeners. */
class SimAsioDeviceType : public juce::AudioIODeviceType,
                          private juce::Timer
{
public:
    explicit SimAsioDeviceType (std::shared_ptr<const SimAudioOptions> options);
    ~SimAsioDeviceType() override;

    void scanForDevices() override;
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

    static constexpr const char* typeName = "ASIO";
    static constexpr int plugCheckMilliseconds = 500;

private:
    void timerCallback() override;

    std::shared_ptr<const SimAudioOptions> options;
    std::vector<SimDriverConnection::Interface> interfaces;
    juce::StringArray names;
    std::vector<std::string> scannedSerials;
};
} // namespace kivsim
