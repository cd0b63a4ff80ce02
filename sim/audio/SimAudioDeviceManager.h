#pragma once

#include "sim/audio/SimAudioOptions.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>

namespace kivsim
{
/** A device manager that offers, after the platform's own device types (ALSA here), the
    test-signal capture type ("Test Signals") and the simulated driver's "ASIO" type. */
class SimAudioDeviceManager : public juce::AudioDeviceManager
{
public:
    explicit SimAudioDeviceManager (std::shared_ptr<const SimAudioOptions> options = {});

    void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types) override;

    /** Makes managers of this kind that share the options, e.g. for
        utility::MultiAudioDeviceManager. */
    static std::function<std::unique_ptr<juce::AudioDeviceManager>()> factory (std::shared_ptr<const SimAudioOptions> options = {});

private:
    std::shared_ptr<const SimAudioOptions> options;
};
} // namespace kivsim
