/*
 * Stores the current model state as child elements in a fixed order: blend, mixer, input controls,
 * routing.
 */
#include "products/Kiv4SettingsSerialiser.h"

#include "models/BlendMixerModel.h"
#include "models/MixerModel.h"
#include "models/TessmarInterface.h"
#include "products/CommonSettings.h"

namespace Product
{
void Kiv4SettingsSerialiser::write (juce::XmlElement& deviceElement)
{
    // Created before the model is checked, so without a blend model the element is still there but
    // empty; the mixer element is left out in that case.
    auto* blend = deviceElement.createNewChildElement ("blend-mixer");
    if (auto* model = device.getBlendMixerModel())
    {
        blend->setAttribute ("blend", model->getBlend());
        blend->setAttribute ("monitor-pan", model->getMonitorPan());
    }

    // No mode needs storing, since the deserialiser links inputs 2 to 5 itself.
    if (auto* mixer = device.getMixerModel())
        CommonSettings::writeInputs (*mixer, *deviceElement.createNewChildElement ("mixer"), { false, false });

    CommonSettings::writeInputControls (device.getInputControlModel(), deviceElement, false);
    deviceElement.createNewChildElement ("routing")->createNewChildElement ("loop-back");
}
} // namespace Product
