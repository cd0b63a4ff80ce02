/*
 * Reads a clock source's rate, validity and type, and reports changes of the first two to
 * listeners. Each poll compares fresh readings with the last ones reported.
 */
#include "device/UacClockSource.h"

#include "device/DebugLog.h"
#include "device/UacStatus.h"

namespace UacLib
{
UacClockSource::~UacClockSource()
{
    if (auto* timer = PollingTimer::getInstanceWithoutCreating())
        timer->removeListener (this);
}

int UacClockSource::getSampleRate (uint32_t& rate) const
{
    return getUInt32Control (samplingFrequencyControl, 0, rate);
}

int UacClockSource::isClockValid (bool& valid) const
{
    return getFlagControl (clockValidControl, 0, valid);
}

int UacClockSource::setVendorFloat (float value) const
{
    return setFloatControl (vendorFloatControl, 0, value);
}

juce::String UacClockSource::getClockTypeName() const
{
    // A descriptor shorter than 5 bytes has no byte 4 to read the type from.
    if (getLength() < 5)
        return "EXTERNAL";

    static const char* const names[] = { "EXTERNAL", "INTERNAL_FIXED", "INTERNAL_VARIABLE", "INTERNAL_PROGRAMMABLE" };
    // The mask keeps the index within the four names: 7 & 3 = 3 gives "INTERNAL_PROGRAMMABLE".
    return names[getByte (4) & 3];
}

void UacClockSource::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.add (listener);
}

void UacClockSource::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void UacClockSource::poll()
{
    uint32_t rate = 0;
    // A failed rate read does not end the poll, and validity is still checked below.
    if (getSampleRate (rate) == statusSuccess && rate != lastRate)
    {
        debugLog (juce::String (rate) + ": " + getClockTypeName());
        listeners.call ([this] (Listener& l) { l.clockSourceRateChanged (this); });
        // Stored after the callbacks, so a rate counts as reported only once listeners have been
        // told.
        lastRate = rate;
    }

    bool valid = false;
    if (isClockValid (valid) != statusSuccess)
        return;

    if (valid != lastValid)
    {
        listeners.call ([this] (Listener& l) { l.clockSourceValidityChanged (this); });
        lastValid = valid;
    }
}
} // namespace UacLib
