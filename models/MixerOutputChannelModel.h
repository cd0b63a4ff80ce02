#pragma once

#include "models/ModelListenerList.h"
#include "products/ChannelLayoutEntry.h"

class MixerModel;

namespace UacLib
{
class UacFeatureUnit;
class UacMixerUnit;
} // namespace UacLib

/** One mono output of a mix bus: its gain (written to the feature unit after its mixer
    unit), name, meter, clip state and whether it is active. */
class MixerOutputChannelModel
{
public:
    enum Parameter
    {
        gainParameter = 0,
        nameParameter = 2,
        meterLevelParameter = 3,
        clipStateParameter = 4,
        activeParameter = 5
    };

    enum ClipState
    {
        clipReset = 0,
        clipClear = 1,
        clipped = 2
    };

    static constexpr double minimumGain = -128.0;
    static constexpr double maximumGain = 0.0;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void outputChannelChanged (MixerOutputChannelModel* model, int parameter, const juce::var& value) = 0;
    };

    /** unit is the mixer unit holding the output; outputIndex counts across every mixer
        unit, channelInUnit within unit. */
    MixerOutputChannelModel (MixerModel* mixer, const UacLib::UacMixerUnit* unit, int outputIndex, int channelInUnit,
                             const ChannelLayoutEntry& entry);

    /** Clamps to [-128, 0], stores, writes the feature unit's volume when there is one,
        notifies. */
    void setGain (double decibels);

    /** An empty name restores the default (pair) name. */
    void setName (const juce::String& name);

    /** Stored and notified every time. */
    void setMeterLevel (double decibels);
    void setClipState (int state);

    /** Notified only on a change. */
    void setActive (bool active);

    juce::String getName() const { return name; }
    juce::String getDefaultName() const { return defaultName; }
    int getGroup() const noexcept { return group; }
    int getIndexInGroup() const noexcept { return indexInGroup; }
    int getOutputIndex() const noexcept { return outputIndex; }
    int getChannelInUnit() const noexcept { return channelInUnit; }
    double getGain() const noexcept { return gain; }
    double getMeterLevel() const noexcept { return meterLevel; }
    int getClipState() const noexcept { return clipState; }
    bool isActive() const noexcept { return active; }
    bool isLinkable() const noexcept { return linkable; }
    MixerModel* getMixerModel() const noexcept { return mixer; }
    const UacLib::UacFeatureUnit* getFeatureUnit() const noexcept { return featureUnit; }

    /** Adds once and replays clip state, meter level, gain, name and active. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

private:
    void notify (int parameter, const juce::var& value);

    MixerModel* mixer;
    const UacLib::UacFeatureUnit* featureUnit = nullptr;
    juce::String name, defaultName;
    int group, indexInGroup, outputIndex, channelInUnit;
    bool linkable;
    double gain = maximumGain;
    double meterLevel = minimumGain;
    int clipState = clipClear;
    bool active = false;
    ModelListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (MixerOutputChannelModel)
};
