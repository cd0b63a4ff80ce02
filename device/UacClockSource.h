#pragma once

#include "device/PollingTimer.h"
#include "device/UacUnitBase.h"

namespace UacLib
{
/** A clock source. While its topology lives it is polled every 50 ms and tells its
    listeners when its sample rate or validity changes. */
class UacClockSource : public UacUnitBase,
                       public PollingTimer::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void clockSourceRateChanged (UacClockSource*) = 0;
        virtual void clockSourceValidityChanged (UacClockSource*) = 0;
    };

    using UacUnitBase::UacUnitBase;

    /** Leaves the polling clock. */
    ~UacClockSource() override;

    enum ControlSelector
    {
        samplingFrequencyControl = 1,
        clockValidControl = 2,
        vendorFloatControl = 0xFF
    };

    /** Sampling frequency in Hz (unsigned 32-bit). */
    int getSampleRate (uint32_t& rate) const;

    /** Clock validity; false on failure. */
    int isClockValid (bool& valid) const;

    /** The vendor float control (the internal clock's correction). */
    int setVendorFloat (float value) const;

    /** "EXTERNAL", "INTERNAL_FIXED", "INTERNAL_VARIABLE" or "INTERNAL_PROGRAMMABLE" by
        bmAttributes; "EXTERNAL" when the descriptor is shorter than 5. */
    juce::String getClockTypeName() const;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    uint32_t getLastSampleRate() const noexcept { return lastRate; }
    bool getLastValidity() const noexcept { return lastValid; }

    void poll() override;

private:
    juce::ListenerList<Listener> listeners;
    uint32_t lastRate = 0;
    bool lastValid = false;

    JUCE_DECLARE_NON_COPYABLE (UacClockSource)
};
} // namespace UacLib
