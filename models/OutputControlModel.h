#pragma once

#include "device/UacXUTessmarOutputControl.h"
#include "models/CachedDeviceValue.h"
#include "models/ModelListenerList.h"

#include <juce_events/juce_events.h>

#include <vector>

namespace UacLib
{
class UacTopology;
}

/** The output-control unit (59): volume and on flag per output. Read once at construction,
    then polled every 100 ms while it has listeners; listeners hear only values that
    changed. Setters write to the unit and leave the cache to the next poll. */
class OutputControlModel : private juce::Timer
{
public:
    enum Parameter
    {
        volume = 0, // dB x 256
        on = 1
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void outputControlChanged (OutputControlModel* model, int parameter, int channel, const juce::var& value) = 0;
    };

    static constexpr int unitId = 59;
    static constexpr int pollIntervalMs = 100;

    /** Finds the unit and reads every output; without the unit it has no outputs and sends nothing. */
    explicit OutputControlModel (UacLib::UacTopology& topology);
    ~OutputControlModel() override;

    int getNumOutputs() const noexcept { return (int) outputs.size(); }

    /** The cached value; 0 for another parameter or channel. */
    int getParameter (int parameter, int channel) const;

    /** Writes parameter 0 or 1 of an output; anything else is not sent and gives 2. */
    int setParameter (int parameter, int channel, int value);

    /** Adds a listener once and replays every output to it; (re)starts the poll. */
    void addListener (Listener* listener);

    /** The last listener to go stops the poll. */
    void removeListener (Listener* listener);

    bool isPolling() const noexcept { return isTimerRunning(); }

    /** One poll of the unit, as the timer runs it. */
    void timerCallback() override;

private:
    struct Output
    {
        CachedDeviceValue values[2];
    };

    bool isOutput (int channel) const noexcept { return channel >= 0 && channel < getNumOutputs(); }

    template <typename Changed>
    void read (Changed&& changed);

    UacLib::UacXUTessmarOutputControl controls;
    UacLib::UacExtensionUnit* unit = nullptr;
    std::vector<Output> outputs;
    ModelListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (OutputControlModel)
};
