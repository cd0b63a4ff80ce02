#pragma once

#include "device/PollingTimer.h"
#include "device/UacXUTessmarInputControl.h"
#include "models/CachedDeviceValue.h"
#include "models/ModelListenerList.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace UacLib
{
class UacTopology;
}

/** The input-control unit (58): phantom power, preamp gain, mute, stereo link, instrument
    flags per input, the unit-wide automatic-gain state, channel names and input meters.
    Polled on the shared polling clock; listeners hear only values that changed. Setters
    write to the unit and leave the cache to the next poll. Message thread only. */
class InputControlModel : private UacLib::PollingTimer::Listener
{
public:
    enum Parameter
    {
        phantomPower = 0,   // flag
        preampGain = 1,     // dB x 256
        mute = 2,
        stereoLink = 3,
        instrumentFlags = 4, // bit field
        automaticGain = 5,  // 0, 1 or 2; channel 0 only
        channelName = 6,    // write only
        inputMeterLevel = 7 // dB, from the mixer's poll
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void inputControlChanged (InputControlModel* model, int parameter, int channel, const juce::var& value) = 0;
    };

    static constexpr int unitId = 58;

    /** Bytes the unit takes for a channel name, its terminating zero included. */
    static constexpr size_t maxChannelNameBytes = 32;

    /** Finds the unit; without it the model has no inputs and sends nothing. */
    explicit InputControlModel (UacLib::UacTopology& topology);
    ~InputControlModel() override;

    int getNumInputs() const noexcept { return (int) inputs.size(); }

    /** The cached value of parameters 0 to 4; 0 for another parameter or channel. */
    int getParameter (int parameter, int channel) const;

    double getMeterLevel (int channel) const;

    /** Writes parameters 0 to 5 (5 on channel 0 only); anything else is not sent and gives 2. */
    int setParameter (int parameter, int channel, int value);

    /** Sets or clears one bit (0 to 31) of the cached instrument flags and writes them. */
    int setParameterBit (int channel, int bit, bool on);

    /** Writes the name as UTF-8 with its terminating zero, cut at a character boundary to
        what the unit takes. */
    int setChannelName (int channel, const juce::String& name);

    /** The mixer's block of 16-bit input levels; every input's level is notified. */
    void updateMeters (const juce::MemoryBlock& levels);

    /** Adds a listener once and replays parameters 0 to 5 to it. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** One poll of the unit, as the polling clock runs it. */
    void poll() override;

    /** The UTF-8 bytes written for a name: at most maxChannelNameBytes, ending in a zero. */
    static juce::MemoryBlock channelNameBytes (const juce::String& name);

private:
    struct Input
    {
        CachedDeviceValue values[5]; // parameters 0 to 4
        double meterLevel = -128.0;
    };

    bool isInput (int channel) const noexcept { return channel >= 0 && channel < getNumInputs(); }
    void notify (int parameter, int channel, const juce::var& value);

    UacLib::UacXUTessmarInputControl controls;
    UacLib::UacExtensionUnit* unit = nullptr;
    std::vector<Input> inputs;
    CachedDeviceValue automaticGainState;
    ModelListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE (InputControlModel)
};
