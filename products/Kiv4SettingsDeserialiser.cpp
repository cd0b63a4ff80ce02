/*
 * Applies a saved "device" element to the models: blend, then mixer inputs, then input controls.
 * The blend and mixer parts are skipped when either the model or the element is absent, which
 * leaves the current state alone. Inside an element that is present, a missing number is replaced
 * by its default instead.
 */
#include "products/Kiv4SettingsDeserialiser.h"

#include "models/BlendMixerModel.h"
#include "models/InputChannelModel.h"
#include "models/MixerModel.h"
#include "models/TessmarInterface.h"
#include "products/CommonSettings.h"
#include "products/SettingsXml.h"

namespace Product
{
namespace
{
constexpr int loopBackPlaybackInput = 4; // heard in the main mix by default
}

void Kiv4SettingsDeserialiser::read (const juce::XmlElement& deviceElement)
{
    auto* blendElement = deviceElement.getChildByName ("blend-mixer");
    if (auto* blend = device.getBlendMixerModel(); blend != nullptr && blendElement != nullptr)
    {
        blend->setBlend (SettingsXml::readInt (*blendElement, "blend", 127));
        blend->setMonitorPan (SettingsXml::readInt (*blendElement, "monitor-pan", 50));
    }

    auto* mixerElement = deviceElement.getChildByName ("mixer");
    if (auto* mixer = device.getMixerModel(); mixer != nullptr && mixerElement != nullptr)
    {
        SettingsXml::forEachChild (*mixerElement, "input", [&] (const juce::XmlElement& e)
        {
            // An element without a channel number asks for input -1. A null result skips just this
            // element, because the return leaves the lambda and not read().
            auto* input = mixer->getInputChannel (SettingsXml::readInt (e, "channel", -1));
            if (input == nullptr)
                return;

            // The playback pairs are always linked; the microphones keep their mode.
            const auto c = input->getInputIndex();
            // Even inputs are the left sides: 2 and 4 link left, 3 and 5 link right.
            if (c >= 2 && c <= 5)
                input->setChannelMode (c % 2 == 0 ? InputChannelModel::linkedLeft : InputChannelModel::linkedRight);

            input->setName (e.getStringAttribute ("name"));
            const auto loud = c == loopBackPlaybackInput || c == loopBackPlaybackInput + 1;
            // One fallback serves mix 0 and the other mixes alike: 0 dB for inputs 4 and 5, -128
            // dB for the rest.
            const auto gain = loud ? 0.0 : -128.0;
            CommonSettings::readMixes (*input, e, gain, 0.5, gain);
        });
    }

    CommonSettings::readInputControls (device.getInputControlModel(), deviceElement, false);
}
} // namespace Product
