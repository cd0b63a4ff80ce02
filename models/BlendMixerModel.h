#pragma once

#include "device/UacXUTessmarBlendMixer.h"
#include "models/CachedDeviceValue.h"
#include "models/ModelListenerList.h"

#include <juce_events/juce_events.h>

#include <vector>

class ProductDefinition;

namespace UacLib
{
class UacTopology;
}

/** The compact model's blend-mixer unit (56): the input/playback blend, the monitor pan
    and a level per channel, polled every 50 ms from construction. Listeners hear blend and
    pan when they change and every level at every poll. */
class BlendMixerModel : private juce::Timer
{
public:
    enum Parameter
    {
        blend = 0,
        monitorPan = 1,
        channelLevel = 2 // dB, read only
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void blendMixerLevelChanged (int parameter, int channel, const juce::var& level) = 0;
        virtual void blendMixerChanged (int parameter, const juce::var& value) = 0;
    };

    static constexpr int unitId = 56;
    static constexpr int pollIntervalMs = 50;

    /** Finds the unit and starts polling; without the unit it has no channels and sends nothing. */
    BlendMixerModel (UacLib::UacTopology& topology, const ProductDefinition& definition);
    ~BlendMixerModel() override;

    /** Write unless the unit is known to hold the value already. */
    int setBlend (int value);
    int setMonitorPan (int value);

    int getBlend() const noexcept { return blendValue.get(); }
    int getMonitorPan() const noexcept { return monitorPanValue.get(); }

    int getNumChannels() const noexcept { return (int) levels.size(); }
    double getLevel (int channel) const;

    const ProductDefinition& getProductDefinition() const noexcept { return definition; }

    /** Adds a listener once and replays blend and pan to it (levels are not replayed). */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** One poll of the unit, as the timer runs it. */
    void timerCallback() override;

private:
    int write (CachedDeviceValue& cache, int selector, int value);
    bool refresh (CachedDeviceValue& cache, int selector);

    const ProductDefinition& definition;
    UacLib::UacXUTessmarBlendMixer controls;
    UacLib::UacExtensionUnit* unit = nullptr;
    CachedDeviceValue blendValue, monitorPanValue;
    std::vector<double> levels;
    std::vector<uint16_t> levelWords;   // the tick's read, kept so that it allocates nothing
    ModelListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (BlendMixerModel)
};
