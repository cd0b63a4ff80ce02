#include "device/UacFeatureUnit.h"

#include "device/UacTopology.h"

namespace UacLib
{
namespace
{
constexpr size_t firstControlsOffset = 5;   // bmaControls(0), the master channel
}

int UacFeatureUnit::getNumChannels() const
{
    auto* owner = getTopology();
    if (owner == nullptr)
        return 0;

    // Feature units pass their source's channels on. A chain longer than the number of
    // feature units must run in a circle.
    const UacFeatureUnit* unit = this;
    for (int steps = 0; steps <= owner->getNumFeatureUnits(); ++steps)
    {
        auto* source = owner->findEntity (unit->getSourceId());
        if (source == nullptr)
            return 0;

        unit = dynamic_cast<const UacFeatureUnit*> (source);
        if (unit == nullptr)
            return source->getNumChannels();
    }

    return 0;
}

int UacFeatureUnit::getMute (int channel, bool& on) const      { return getFlagControl (muteControl, channel + 1, on); }
int UacFeatureUnit::setMute (int channel, bool on) const       { return setFlagControl (muteControl, channel + 1, on); }
int UacFeatureUnit::getVolume (int channel, double& dB) const  { return getDecibelControl (volumeControl, channel + 1, dB); }
int UacFeatureUnit::setVolume (int channel, double dB) const   { return setDecibelControl (volumeControl, channel + 1, dB); }
int UacFeatureUnit::setInputGain (int channel, double dB) const { return setDecibelControl (inputGainControl, channel + 1, dB); }
int UacFeatureUnit::setPhaseInvert (int channel, bool on) const { return setFlagControl (phaseInverterControl, channel + 1, on); }

uint32_t UacFeatureUnit::getChannelControls (int channel) const
{
    if (channel < 0 || channel > 0xFF)
        return 0;

    return getLong (firstControlsOffset + 4 * (size_t) (channel + 1));
}

int UacFeatureUnit::getControlField (int channel, uint32_t mask) const
{
    if (mask == 0)
        return 0;

    int shift = 0;
    while ((mask & (1u << shift)) == 0)
        ++shift;

    shift &= ~1;   // fields start at even bits
    return (int) ((getChannelControls (channel) >> shift) & 3u);
}

bool UacFeatureUnit::isControlReadable (int channel, uint32_t mask) const
{
    return (getControlField (channel, mask) & 1) != 0;
}

bool UacFeatureUnit::isControlWritable (int channel, uint32_t mask) const
{
    return (getControlField (channel, mask) & 2) != 0;
}
} // namespace UacLib
