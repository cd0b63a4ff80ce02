#pragma once

#include "device/PollingTimer.h"
#include "device/UacUnitBase.h"

namespace UacLib
{
class UacClockSource;

/** A clock selector. While its topology lives it is polled every 50 ms and tells its
    listeners when the selected pin changes. */
class UacClockSelector : public UacUnitBase,
                         public PollingTimer::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void clockSelectorChanged (UacClockSelector*) = 0;
    };

    using UacUnitBase::UacUnitBase;

    /** Leaves the polling clock. */
    ~UacClockSelector() override;

    static constexpr int selectorControl = 1;

    /** bNrInPins, byte 4. */
    int getNumInputPins() const { return getByte (4); }

    /** The clock id on pin p (from 1); 0 for a pin outside 1 to the pin count. */
    int getClockSourceIdOnPin (int pin) const;

    /** Reads the selected pin and gives the clock source on it, or null when the pin is
        outside 1 to the pin count or no clock source has that id. A failed read gives its
        status and leaves source as it was. */
    int getSelectedClockSource (UacClockSource*& source) const;

    /** Selects the clock source with that id through the driver, by its name (the
        clock source's string descriptor); 2 when there is no such source or no name. */
    int selectClockSource (int clockId) const;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    int getLastPin() const noexcept { return lastPin; }

    void poll() override;

private:
    juce::ListenerList<Listener> listeners;
    uint8_t lastPin = 0;

    JUCE_DECLARE_NON_COPYABLE (UacClockSelector)
};
} // namespace UacLib
