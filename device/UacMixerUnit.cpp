#include "device/UacMixerUnit.h"

#include "device/DebugLog.h"
#include "device/UacStatus.h"

namespace UacLib
{
int UacMixerUnit::getCrosspointChannel (int input, int output) const
{
    if (input < 0 || output < 0)
        return -1;

    const auto channel = (long long) input * getNumChannels() + output;
    return channel <= 0xFF ? (int) channel : -1;
}

int UacMixerUnit::setMixerGain (int input, int output, double decibels) const
{
    const auto channel = getCrosspointChannel (input, output);
    if (channel < 0)
    {
        debugLog ("Mixer unit " + juce::String (getId()) + ": crosspoint of input " + juce::String (input)
                  + " and output " + juce::String (output) + " is out of range");
        return statusFailure;
    }

    return setDecibelControl (mixerControl, channel, decibels);
}
} // namespace UacLib
