/*
 * Keeps a cached copy of the input-control unit's values and passes changes on to listeners. A
 * setter checks its arguments and writes to the unit; the next poll reads the unit back into the
 * cache and notifies what differs. A new listener gets the cached values replayed. Meter levels
 * take another route: they arrive through updateMeters in a block the caller has already read.
 */
#include "models/InputControlModel.h"

#include "device/DebugLog.h"
#include "device/UacStatus.h"
#include "device/UacTopology.h"
#include "models/LevelConversion.h"

#include <cstring>

// controls is declared before unit, so it is already constructed when its extension code is asked
// for here.
InputControlModel::InputControlModel (UacLib::UacTopology& topology)
    : unit (topology.findExtensionUnit (controls.getExtensionCode(), unitId))
{
    const auto count = unit != nullptr ? (uint8_t) unit->getNumChannels() : (uint8_t) 0;
    inputs.resize (count);
    UacLib::debugLog ("InputControlModel Ins: " + juce::String (count));

    // Registered last, once inputs has its final size, since poll walks it.
    UacLib::PollingTimer::getInstance()->addListener (this);
}

InputControlModel::~InputControlModel()
{
    if (auto* timer = UacLib::PollingTimer::getInstanceWithoutCreating())
        timer->removeListener (this);
}

int InputControlModel::getParameter (int parameter, int channel) const
{
    if (! isInput (channel) || parameter < phantomPower || parameter > instrumentFlags)
        return 0;

    return inputs[(size_t) channel].values[parameter].get();
}

double InputControlModel::getMeterLevel (int channel) const
{
    return isInput (channel) ? inputs[(size_t) channel].meterLevel : -128.0;
}

int InputControlModel::setParameter (int parameter, int channel, int value)
{
    // Automatic gain belongs to no input, so the unit is tested directly. For the others isInput
    // is enough, because without a unit there are no inputs.
    const bool addressable = parameter == automaticGain ? (channel == 0 && unit != nullptr)
                                                        : (parameter >= phantomPower && parameter < automaticGain && isInput (channel));
    if (! addressable)
        return UacLib::statusFailure;

    return controls.setControlValue (unit, parameter, channel, value);
}

int InputControlModel::setParameterBit (int channel, int bit, bool on)
{
    if (! isInput (channel) || bit < 0 || bit > 31)
        return UacLib::statusFailure;

    // The mask is unsigned so that bit 31 can be shifted into place. With cached flags 5, setting
    // bit 1 writes 7 and clearing bit 0 writes 4.
    const auto mask = 1u << bit;
    const auto flags = (uint32_t) getParameter (instrumentFlags, channel);
    return setParameter (instrumentFlags, channel, (int) (on ? flags | mask : flags & ~mask));
}

juce::MemoryBlock InputControlModel::channelNameBytes (const juce::String& name)
{
    const char* text = name.toRawUTF8();
    auto length = std::strlen (text);

    if (length > maxChannelNameBytes - 1)
    {
        // Thirty ASCII letters and a two-byte character make 32 bytes: length starts at 31, byte
        // 31 is a continuation byte, so the cut moves to 30 and drops the whole character.
        length = maxChannelNameBytes - 1;

        // Back up to the first byte of the character that no longer fits whole.
        while (length > 0 && (static_cast<uint8_t> (text[length]) & 0xC0) == 0x80)
            --length;
    }

    // The block starts zero-filled, so the extra byte is the terminator; an empty name gives one
    // zero byte.
    juce::MemoryBlock bytes (length + 1, true);
    bytes.copyFrom (text, 0, length);
    return bytes;
}

int InputControlModel::setChannelName (int channel, const juce::String& name)
{
    if (! isInput (channel))
        return UacLib::statusFailure;

    const auto bytes = channelNameBytes (name);
    return controls.setControlData (unit, channelName, channel, bytes.getData(), bytes.getSize());
}

void InputControlModel::updateMeters (const juce::MemoryBlock& levels)
{
    for (int i = 0; i < getNumInputs(); ++i)
    {
        // An input beyond the end of the block reads as word 0 and shows -128 dB.
        const auto level = LevelConversion::levelToDecibels (LevelConversion::levelWordAt (levels.getData(), levels.getSize(), i));
        inputs[(size_t) i].meterLevel = level;
        notify (inputMeterLevel, i, level);
    }
}

void InputControlModel::addListener (Listener* listener)
{
    if (! listeners.add (listener))
        return;

    for (int i = 0; i < getNumInputs(); ++i)
    {
        const auto& values = inputs[(size_t) i].values;
        // Phantom power goes out as a bool, so it is sent apart from the numeric parameters.
        listener->inputControlChanged (this, phantomPower, i, values[phantomPower].get() != 0);

        for (int p = preampGain; p <= instrumentFlags; ++p)
            listener->inputControlChanged (this, p, i, values[p].get());
    }

    listener->inputControlChanged (this, automaticGain, 0, automaticGainState.get());
}

void InputControlModel::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void InputControlModel::notify (int parameter, int channel, const juce::var& value)
{
    listeners.call ([&] (Listener& l) { l.inputControlChanged (this, parameter, channel, value); });
}

void InputControlModel::poll()
{
    if (unit == nullptr)
        return;

    for (int i = 0; i < getNumInputs(); ++i)
    {
        for (int p = phantomPower; p <= instrumentFlags; ++p)
        {
            auto& cache = inputs[(size_t) i].values[p];
            const auto read = [&] (int& v) { return controls.getControlValue (unit, p, i, v); };
            const auto r = p == phantomPower ? cache.refreshFlag (read) : cache.refresh (read);

            if (r.changed)
                notify (p, i, r.value);
        }
    }

    // Read once per poll, outside the input loop, because the state belongs to the whole unit.
    const auto r = automaticGainState.refresh ([&] (int& v) { return controls.getControlValue (unit, automaticGain, 0, v); });
    if (r.changed)
        notify (automaticGain, 0, r.value);
}
