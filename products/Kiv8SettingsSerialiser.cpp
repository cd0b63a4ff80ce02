/*
 * Writes the settings that Kiv8SettingsDeserialiser reads back, through the shared CommonSettings
 * helpers. The "mixer" element is created before the model is tested, so a device without a mixer
 * still saves an empty one.
 */
#include "products/Kiv8SettingsSerialiser.h"

#include "models/MixerModel.h"
#include "models/TessmarInterface.h"
#include "products/CommonSettings.h"
#include "products/SettingsXml.h"

namespace Product
{
void Kiv8SettingsSerialiser::write (juce::XmlElement& deviceElement)
{
    auto* mixerElement = deviceElement.createNewChildElement ("mixer");
    if (auto* mixer = device.getMixerModel())
    {
        SettingsXml::setFlag (*mixerElement, "artistMixEnabled", mixer->isArtistMixEnabled());
        CommonSettings::writeInputs (*mixer, *mixerElement, {});
        CommonSettings::writeOutputs (*mixer, *mixerElement);
    }

    deviceElement.createNewChildElement ("system");
    CommonSettings::writeInputControls (device.getInputControlModel(), deviceElement, false);
    CommonSettings::writeLoopBack (device, deviceElement);
}
} // namespace Product
