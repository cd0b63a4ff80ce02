/*
 * Holds the state of one mono mixer output and reports it to listeners as parameter and value
 * pairs. The constructor looks up the feature unit behind the mixer unit once, and gain changes
 * are written there before listeners hear of them. Name, meter, clip state and activity live only
 * in the model. A new listener is sent the whole changing state at once, so it needs no separate
 * first read.
 */
#include "models/MixerOutputChannelModel.h"

#include "device/UacTopology.h"

namespace
{
/** The first feature unit fed by the mixer unit. */
const UacLib::UacFeatureUnit* findFeatureUnitAfter (const UacLib::UacMixerUnit* unit)
{
    // A null unit or a unit without a topology gives null, which the model accepts as having no
    // volume control to write to.
    const auto* topology = unit != nullptr ? unit->getTopology() : nullptr;
    if (topology == nullptr)
        return nullptr;

    for (int i = 0; i < topology->getNumFeatureUnits(); ++i)
        if (auto* fu = topology->getFeatureUnit (i); fu->getSourceId() == unit->getId())
            return fu;

    return nullptr;
}
} // namespace

MixerOutputChannelModel::MixerOutputChannelModel (MixerModel* owner, const UacLib::UacMixerUnit* unit, int index,
                                                  int channel, const ChannelLayoutEntry& entry)
    : mixer (owner),
      featureUnit (findFeatureUnitAfter (unit)),
      name (entry.pairName),
      defaultName (entry.pairName),
      group (entry.group),
      indexInGroup (entry.index),
      outputIndex (index),
      channelInUnit (channel),
      linkable (entry.linkable)
{
}

void MixerOutputChannelModel::notify (int parameter, const juce::var& value)
{
    listeners.call ([&] (Listener& l) { l.outputChannelChanged (this, parameter, value); });
}

void MixerOutputChannelModel::setGain (double decibels)
{
    gain = juce::jlimit (minimumGain, maximumGain, decibels);

    // Without a feature unit the gain is still stored and notified; only the write is left out.
    if (featureUnit != nullptr)
        featureUnit->setVolume (channelInUnit, gain);

    notify (gainParameter, gain);
}

void MixerOutputChannelModel::setName (const juce::String& newName)
{
    name = newName.isEmpty() ? defaultName : newName;
    // Listeners get the name in effect, so clearing the name sends them the default and not an
    // empty string.
    notify (nameParameter, name);
}

void MixerOutputChannelModel::setMeterLevel (double decibels)
{
    // Stored as it comes, without the clamp that setGain applies.
    meterLevel = decibels;
    notify (meterLevelParameter, meterLevel);
}

void MixerOutputChannelModel::setClipState (int state)
{
    clipState = state;
    notify (clipStateParameter, clipState);
}

void MixerOutputChannelModel::setActive (bool isNowActive)
{
    if (active == isNowActive)
        return;

    active = isNowActive;
    notify (activeParameter, active);
}

void MixerOutputChannelModel::addListener (Listener* listener)
{
    if (! listeners.add (listener))
        return;

    // Only the new listener is called here. The add above has already refused null and repeats, so
    // a second add of the same listener replays nothing.
    listener->outputChannelChanged (this, clipStateParameter, clipState);
    listener->outputChannelChanged (this, meterLevelParameter, meterLevel);
    listener->outputChannelChanged (this, gainParameter, gain);
    listener->outputChannelChanged (this, nameParameter, name);
    listener->outputChannelChanged (this, activeParameter, active);
}

void MixerOutputChannelModel::removeListener (Listener* listener)
{
    listeners.remove (listener);
}
