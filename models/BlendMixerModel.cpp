/*
 * Mirrors the blend, monitor pan and channel levels of one extension unit. The timer reads the
 * unit into caches and tells the listeners, while the setters only write, so a new value shows in
 * the getters once a later poll has read it back. Without the unit the setters report success and
 * a poll does nothing.
 */
#include "models/BlendMixerModel.h"

#include "device/UacStatus.h"
#include "device/UacTopology.h"
#include "models/LevelConversion.h"

// The unit is looked up with the code that controls supplies, so controls must stay declared
// before unit in the class.
BlendMixerModel::BlendMixerModel (UacLib::UacTopology& topology, const ProductDefinition& d)
    : definition (d),
      unit (topology.findExtensionUnit (controls.getExtensionCode(), unitId))
{
    levels.resize (unit != nullptr ? (size_t) unit->getTotalInputChannels() : 0u, -128.0);
    levelWords.resize (levels.size());
    startTimer (pollIntervalMs);
}

BlendMixerModel::~BlendMixerModel()
{
    stopTimer();
}

int BlendMixerModel::write (CachedDeviceValue& cache, int selector, int value)
{
    // The cache is left alone even when the write succeeds. With 10 cached, setting 20 twice
    // between two polls therefore writes twice, and a failed write is never mistaken for a value
    // the unit holds.
    if (unit == nullptr || ! cache.needsWrite (value))
        return UacLib::statusSuccess;

    return controls.setControlValue (unit, selector, 0, value);
}

int BlendMixerModel::setBlend (int value)      { return write (blendValue, UacLib::UacXUTessmarBlendMixer::blendControl, value); }
int BlendMixerModel::setMonitorPan (int value) { return write (monitorPanValue, UacLib::UacXUTessmarBlendMixer::monitorPanControl, value); }

double BlendMixerModel::getLevel (int channel) const
{
    return channel >= 0 && channel < getNumChannels() ? levels[(size_t) channel] : -128.0;
}

void BlendMixerModel::addListener (Listener* listener)
{
    if (! listeners.add (listener))
        return;

    listener->blendMixerChanged (blend, getBlend());
    listener->blendMixerChanged (monitorPan, getMonitorPan());
}

void BlendMixerModel::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

// The selector is also the parameter number sent to listeners, so blend and monitorPan must match
// the unit's control selectors. A first read of 0 sends nothing, because the cache starts at 0 and
// addListener has already replayed that.
bool BlendMixerModel::refresh (CachedDeviceValue& cache, int selector)
{
    const auto r = cache.refresh ([&] (int& v) { return controls.getControlValue (unit, selector, 0, v); });

    if (r.changed)
        listeners.call ([&] (Listener& l) { l.blendMixerChanged (selector, r.value); });

    return r.succeeded;
}

void BlendMixerModel::timerCallback()
{
    if (unit == nullptr)
        return;

    // A failed read ends the tick.
    if (! refresh (blendValue, blend) || ! refresh (monitorPanValue, monitorPan) || levels.empty())
        return;

    // A failed read keeps the previous levels and sends none of them.
    if (controls.getLevels (unit, levelWords.data(), (int) levelWords.size()) != UacLib::statusSuccess)
        return;

    for (size_t i = 0; i < levelWords.size(); ++i)
    {
        levels[i] = LevelConversion::levelToDecibels (levelWords[i]);
        listeners.call ([&] (Listener& l) { l.blendMixerLevelChanged (channelLevel, (int) i, levels[i]); });
    }
}
