/*
 * Adds the two simulated device types to the platform's own and gives both the same options.
 */
#include "sim/audio/SimAudioDeviceManager.h"

#include "sim/audio/SimAsioDeviceType.h"
#include "sim/audio/SimCaptureDeviceType.h"

namespace kivsim
{
SimAudioDeviceManager::SimAudioDeviceManager (std::shared_ptr<const SimAudioOptions> o)
    : options (o != nullptr ? std::move (o) : std::make_shared<SimAudioOptions>())
{
}

void SimAudioDeviceManager::createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types)
{
    juce::AudioDeviceManager::createAudioDeviceTypes (types);
    types.add (new SimCaptureDeviceType (options));
    // The array takes ownership of the types added to it.
    types.add (new SimAsioDeviceType (options));
}

std::function<std::unique_ptr<juce::AudioDeviceManager>()> SimAudioDeviceManager::factory (std::shared_ptr<const SimAudioOptions> o)
{
    // Managers made here share the captured options; if those are null, each manager makes its own
    // defaults.
    return [o] { return std::make_unique<SimAudioDeviceManager> (o); };
}
} // namespace kivsim
