/*
 * Handles the two sides of a stereo pair one after the other, so a missing left input does not
 * keep the right one from being set.
 */
#include "products/DefaultsSteps.h"

#include "models/InputChannelModel.h"
#include "models/MixerModel.h"

namespace Product
{
void DefaultsSteps::linkPair (MixerModel& mixer, int left, std::optional<double> mix0Gain)
{
    for (int side : { 0, 1 })
    {
        auto* input = mixer.getInputChannel (left + side);
        if (input == nullptr)
            continue;

        input->setChannelMode (side == 0 ? InputChannelModel::linkedLeft : InputChannelModel::linkedRight);
        // An optional that holds 0.0 still counts as given, so 0 dB is written.
        if (mix0Gain)
            input->setNodeGain (0, *mix0Gain);
        input->setPanAll (side == 0 ? 0.0 : 1.0);
    }
}
} // namespace Product
