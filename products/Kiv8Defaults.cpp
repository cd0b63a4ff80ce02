/*
 * Works from general to specific: all inputs are silenced and centred, the stereo pairs are laid
 * over that, and the output gains follow. The loop-back source is set even without a mixer model.
 */
#include "products/Kiv8Defaults.h"

#include "models/InputChannelModel.h"
#include "models/MixerModel.h"
#include "models/MixerOutputChannelModel.h"
#include "models/TessmarInterface.h"
#include "products/DefaultsSteps.h"

namespace Product
{
void Kiv8Defaults::apply()
{
    if (auto* mixer = device.getMixerModel())
    {
        mixer->setArtistMixEnabled (false);

        for (auto* input : mixer->getInputChannels())
            for (int mix : { 0, 1 })
            {
                input->setNodeGain (mix, -128.0);
                input->setNodePan (mix, 0.5);
            }

        // Has to follow the loop, which would centre the pans again. Pairs 6/7 and 8/9 pass no
        // gain and so keep -128 dB.
        DefaultsSteps::linkPair (*mixer, 4, 0.0);
        DefaultsSteps::linkPair (*mixer, 6);
        DefaultsSteps::linkPair (*mixer, 8);

        mixer->setArtistMixEnabled (false);

        for (int output = 0; output < 4; ++output)
            if (auto* channel = mixer->getOutputChannel (output))
                channel->setGain (output < 2 ? 0.0 : -128.0);
    }

    device.setLoopBackSource ({ 0, 4 });
}
} // namespace Product
