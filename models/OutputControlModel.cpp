/*
 * Mirrors the volume and on flag of a unit's outputs in a cache and reports differences to
 * listeners. The cache is filled by read, once from the constructor and then from the timer, which
 * runs only while there are listeners. getParameter answers from that cache while setParameter
 * goes straight to the unit, so a written value reaches listeners through a later poll.
 */
#include "models/OutputControlModel.h"

#include "device/UacStatus.h"
#include "device/UacTopology.h"

OutputControlModel::OutputControlModel (UacLib::UacTopology& topology)
    : unit (topology.findExtensionUnit (controls.getExtensionCode(), unitId))
{
    outputs.resize (unit != nullptr ? (uint8_t) unit->getNumChannels() : 0u);
    // Fills the cache quietly, so that the first listener's replay has values read from the unit.
    read ([] (int, int, int) {});
}

OutputControlModel::~OutputControlModel()
{
    stopTimer();
}

int OutputControlModel::getParameter (int parameter, int channel) const
{
    if (! isOutput (channel) || parameter < volume || parameter > on)
        return 0;

    return outputs[(size_t) channel].values[parameter].get();
}

int OutputControlModel::setParameter (int parameter, int channel, int value)
{
    if (! isOutput (channel) || parameter < volume || parameter > on)
        return UacLib::statusFailure;

    // The cache is untouched here: with no listener no poll runs, and getParameter keeps giving
    // the older value.
    return controls.setControlValue (unit, parameter, channel, value);
}

void OutputControlModel::addListener (Listener* listener)
{
    if (listeners.add (listener))
    {
        for (int i = 0; i < getNumOutputs(); ++i)
            for (int p = volume; p <= on; ++p)
                listener->outputControlChanged (this, p, i, getParameter (p, i));
    }

    // Outside the check above, so adding a listener twice replays nothing but still restarts the
    // interval.
    if (! listeners.isEmpty())
        startTimer (pollIntervalMs);
}

void OutputControlModel::removeListener (Listener* listener)
{
    listeners.remove (listener);

    if (listeners.isEmpty())
        stopTimer();
}

template <typename Changed>
void OutputControlModel::read (Changed&& changed)
{
    for (int i = 0; i < getNumOutputs(); ++i)
    {
        for (int p = volume; p <= on; ++p)
        {
            const auto r = outputs[(size_t) i].values[p].refresh ([&] (int& v) { return controls.getControlValue (unit, p, i, v); });
            if (r.changed)
                changed (p, i, r.value);
        }
    }
}

void OutputControlModel::timerCallback()
{
    read ([this] (int parameter, int channel, int value)
    {
        listeners.call ([&] (Listener& l) { l.outputControlChanged (this, parameter, channel, value); });
    });
}
