/*
 * Reads a unit's pins and channel count from its descriptor, at positions that the derived class
 * supplies.
 */
#include "device/UacAudioDestinationMultipleSources.h"

#include "device/UacTopology.h"

namespace UacLib
{
int UacAudioDestinationMultipleSources::getNumInputPins() const
{
    return getByte ((size_t) getNumInputPinsOffset());
}

int UacAudioDestinationMultipleSources::getSourceId (int pin) const
{
    if (pin < 0 || pin >= getNumInputPins())
        return 0;

    return getByte ((size_t) (getFirstSourceIdOffset() + pin));
}

int UacAudioDestinationMultipleSources::getNumChannels() const
{
    // The position moves with the pin count: with the first source id at 5 and 3 pins, the channel
    // count is byte 8.
    return getByte ((size_t) (getFirstSourceIdOffset() + getNumInputPins()));
}

int UacAudioDestinationMultipleSources::getTotalInputChannels() const
{
    auto* owner = getTopology();
    if (owner == nullptr)
        return 0;

    int total = 0;
    // A source connected to two pins is counted twice.
    for (int pin = 0; pin < getNumInputPins(); ++pin)
        if (auto* source = owner->findEntity (getSourceId (pin)))
            total += source->getNumChannels();

    return total;
}
} // namespace UacLib
