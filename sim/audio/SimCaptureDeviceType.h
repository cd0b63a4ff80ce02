/*
 * Declares a device type whose fixed names each stand for one test signal.
 */
#pragma once

#include "sim/audio/SimAudioOptions.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <memory>

namespace kivsim
{
/** Capture devices with test-signal inputs: "Test Sine" and "Test Silence". */
class SimCaptureDeviceType : public juce::AudioIODeviceType
{
public:
    explicit SimCaptureDeviceType (std::shared_ptr<const SimAudioOptions> options);

    // The names are constants, so there is nothing to look for.
    void scanForDevices() override {}
    juce::StringArray getDeviceNames (bool wantInputNames) const override;
    // Index 0 is the sine, which getDeviceNames puts first.
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return true; }
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName, const juce::String& inputDeviceName) override;

    static constexpr const char* typeName = "Test Signals";
    // This name and the next are both what getDeviceNames lists and what createDevice compares
    // with, so a listed name can be created.
    static constexpr const char* sineName = "Test Sine";
    static constexpr const char* silenceName = "Test Silence";

private:
    std::shared_ptr<const SimAudioOptions> options;
};
} // namespace kivsim
