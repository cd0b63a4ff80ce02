/*
 * Offers a fixed list of input-only simulated devices to code that chooses among audio devices.
 * The type lists their names and creates a device by name; the device then opens like any
 * simulated one, or fails with the text its entry carries. Options with manual pacing are made for
 * each device, so none of them runs on its own.
 */
#include "tests/modules/ChooserTestDeviceType.h"

#include "sim/audio/SimAudioDevice.h"

namespace
{
class ChooserTestDevice : public kivsim::SimAudioDevice
{
public:
    ChooserTestDevice (const ChooserTestDeviceType::Device& d, const juce::String& deviceTypeName)
        : kivsim::SimAudioDevice (d.name, deviceTypeName, d.inputChannels, {}, manualPacing(), 0.0),
          openError (d.openError)
    {
    }

    // Closed here because virtual calls made from a base class destructor no longer reach this
    // class's overrides.
    ~ChooserTestDevice() override { close(); }

    juce::Array<double> getAvailableSampleRates() override { return { 44100.0, 48000.0 }; }

private:
    // Static, since it is called for the base class's arguments, before the object exists.
    static std::shared_ptr<const kivsim::SimAudioOptions> manualPacing()
    {
        auto options = std::make_shared<kivsim::SimAudioOptions>();
        options->pacing = kivsim::SimAudioOptions::Pacing::manual;
        return options;
    }

    juce::String prepareOpen (double& rate, int& bufferSize) override
    {
        // A set error ends the opening before the base class can adjust rate and bufferSize. The
        // device can still be listed and created; only opening it fails.
        if (openError.isNotEmpty())
            return openError;
        return kivsim::SimAudioDevice::prepareOpen (rate, bufferSize);
    }

    const juce::String openError;
};
} // namespace

ChooserTestDeviceType::ChooserTestDeviceType (const juce::String& name, std::vector<Device> d)
    : juce::AudioIODeviceType (name),
      devices (std::move (d))
{
}

juce::StringArray ChooserTestDeviceType::getDeviceNames (bool wantInputNames) const
{
    juce::StringArray names;

    if (wantInputNames)
        for (auto& d : devices)
            names.add (d.name);

    return names;
}

int ChooserTestDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    // The output list is empty, so asking with asInput false gives -1 even for a device of this
    // type.
    return device != nullptr ? getDeviceNames (asInput).indexOf (device->getName()) : -1;
}

juce::AudioIODevice* ChooserTestDeviceType::createDevice (const juce::String& outputDeviceName,
                                                          const juce::String& inputDeviceName)
{
    if (outputDeviceName.isNotEmpty())
        return nullptr;

    // The first entry wins if names repeat. The caller owns the returned device.
    for (auto& d : devices)
        if (d.name == inputDeviceName)
            return new ChooserTestDevice (d, getTypeName());

    return nullptr;
}

// Numbers count from 1: "In " and 3 give "In 1", "In 2", "In 3"; a count of 0 gives an empty list.
juce::StringArray ChooserTestDeviceType::numberedChannels (const juce::String& prefix, int count)
{
    juce::StringArray names;

    for (int i = 1; i <= count; ++i)
        names.add (prefix + juce::String (i));

    return names;
}
