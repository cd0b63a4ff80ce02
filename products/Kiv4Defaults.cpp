/*
 * Resets the blend first, then the two microphones, then the linked pairs 2/3 and 4/5, changing
 * the device's models in place.
 */
#include "products/Kiv4Defaults.h"

#include "models/BlendMixerModel.h"
#include "models/InputChannelModel.h"
#include "models/MixerModel.h"
#include "models/TessmarInterface.h"
#include "products/DefaultsSteps.h"

namespace Product
{
void Kiv4Defaults::apply()
{
    if (auto* blend = device.getBlendMixerModel())
    {
        // Kiv4SettingsDeserialiser falls back to the same 127 and 50, so change them together.
        blend->setBlend (127);
        blend->setMonitorPan (50);
    }

    if (auto* mixer = device.getMixerModel())
    {
        for (int i : { 0, 1 })
            if (auto* input = mixer->getInputChannel (i))
            {
                input->setNodeGain (0, -128.0);
                input->setNodePan (0, 0.5);
            }

        // Pair 2/3 starts silent in mix 0, unlike pair 4/5.
        DefaultsSteps::linkPair (*mixer, 2, -128.0);
        DefaultsSteps::linkPair (*mixer, 4, 0.0);
    }
}
} // namespace Product
