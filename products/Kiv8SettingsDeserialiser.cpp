/*
 * Restores a device's saved state from its XML element, leaving the details to CommonSettings. The
 * mixer part needs both the element and the model; input controls and loop-back are read whether
 * or not it ran. The empty options and the false flag match those in Kiv8SettingsSerialiser, so
 * change both sides together.
 */
#include "products/Kiv8SettingsDeserialiser.h"

#include "models/MixerModel.h"
#include "models/TessmarInterface.h"
#include "products/CommonSettings.h"
#include "products/SettingsXml.h"

namespace Product
{
namespace
{
constexpr int firstPlaybackInput = 4; // "PC 1"/"PC 2" are heard in the main mix by default
}

void Kiv8SettingsDeserialiser::read (const juce::XmlElement& deviceElement)
{
    auto* mixer = device.getMixerModel();
    if (auto* mixerElement = deviceElement.getChildByName ("mixer"); mixerElement != nullptr && mixer != nullptr)
    {
        mixer->setArtistMixEnabled (SettingsXml::readFlag (*mixerElement, "artistMixEnabled", false));
        CommonSettings::readInputs (device, *mixerElement, firstPlaybackInput, {});
        CommonSettings::readOutputs (*mixer, *mixerElement);
    }

    CommonSettings::readInputControls (device.getInputControlModel(), deviceElement, false);
    CommonSettings::readLoopBack (device, deviceElement);
}
} // namespace Product
