/*
 * Puts a device into its reset state by writing fixed values into its models. Inputs are silenced
 * first, then the playback pairs are linked, then the monitor controller and the outputs are set.
 * A missing model skips its own part, so a device without a mixer still gets its loop-back source
 * and system values.
 */
#include "products/KivRackDefaults.h"

#include "models/InputChannelModel.h"
#include "models/MixerModel.h"
#include "models/MixerOutputChannelModel.h"
#include "models/MonitorControllerModel.h"
#include "models/SystemModel.h"
#include "models/TessmarInterface.h"
#include "products/DefaultsSteps.h"

namespace Product
{
void KivRackDefaults::apply()
{
    if (auto* mixer = device.getMixerModel())
    {
        // Has to run before the linkPair() calls: it sets every input to -128.0 and would undo the
        // level given to the pair at 24.
        for (auto* input : mixer->getInputChannels())
        {
            input->setPanAll (0.5);
            input->setGainAll (-128.0);
        }

        DefaultsSteps::linkPair (*mixer, 24, 0.0);
        // Input 24 is "PC 1" in the channel layout, so these are "PC 3" to "PC 10", linked without
        // the level passed for the first pair.
        for (int left : { 26, 28, 30, 32 })
            DefaultsSteps::linkPair (*mixer, left);

        if (auto* mc = mixer->getMonitorControllerModel())
        {
            mc->setMono (false);
            mc->setMonoMode (0);
            mc->setPolarity (false);
            mc->setTalkback (false);
            mc->setTalkbackInput (-1);
            mc->setHeadphoneCut (0, false);
            mc->setCut (false);
            mc->setMonitorSource (0, false, false);
            mc->setDim (false);
            mc->setDimAttenuation (-15.0);
        }

        for (int output = 0; output < mixer->getNumOutputChannels(); ++output)
            mixer->getOutputChannel (output)->setGain (0.0);
    }

    device.setLoopBackSource ({ 0, 0 });

    if (auto* system = device.getSystemModel())
    {
        system->setOpticalInputMode (0, SystemModel::adat);
        system->setOpticalInputMode (1, SystemModel::adat);
        system->setOpticalOutputMode (0, SystemModel::adat);
        system->setOpticalOutputMode (1, SystemModel::adat);
        system->setClockSource (SystemModel::internalClock);
    }
}
} // namespace Product
