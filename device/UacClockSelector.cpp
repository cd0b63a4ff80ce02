/*
 * Reads, changes and watches the selected input of a clock selector. Reads and polling use the
 * selector control directly, while a selection goes through ClockManager by clock name.
 */
#include "device/UacClockSelector.h"

#include "device/ClockManager.h"
#include "device/UacClockSource.h"
#include "device/UacStatus.h"
#include "device/UacTopology.h"
#include "device/UsbConfigurationDescriptor.h"
#include "device/UsbDevice.h"

namespace UacLib
{
UacClockSelector::~UacClockSelector()
{
    // Asking for the instance without creating it keeps a late destruction from bringing the timer
    // back during shutdown.
    if (auto* timer = PollingTimer::getInstanceWithoutCreating())
        timer->removeListener (this);
}

int UacClockSelector::getClockSourceIdOnPin (int pin) const
{
    if (pin < 1 || pin > getNumInputPins())
        return 0;

    // Pins count from 1, so pin 1 is byte 5.
    return getByte ((size_t) (4 + pin));
}

int UacClockSelector::getSelectedClockSource (UacClockSource*& source) const
{
    int pin = 0;
    const auto status = getByteControl (selectorControl, 0, pin);
    if (status != statusSuccess)
        return status;

    const auto id = getClockSourceIdOnPin (pin);
    auto* owner = getTopology();
    // Success can still come with a null source, so callers must check both.
    source = (id != 0 && owner != nullptr) ? owner->findClockSource (id) : nullptr;
    return statusSuccess;
}

int UacClockSelector::selectClockSource (int clockId) const
{
    auto* owner = getTopology();
    auto* source = owner != nullptr ? owner->findClockSource (clockId) : nullptr;
    auto* usbDevice = owner != nullptr ? owner->getDevice() : nullptr;

    if (source == nullptr || usbDevice == nullptr)
        return statusFailure;

    const auto name = usbDevice->getStringDescriptor (0, source->getNameIndex());
    if (name.isEmpty())
        return statusFailure;

    return ClockManager::getInstance().setClockSourceByName (*owner, name);
}

void UacClockSelector::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.add (listener);
}

void UacClockSelector::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void UacClockSelector::poll()
{
    int pin = 0;
    // A failed read keeps lastPin, so a change is still noticed on a later tick.
    if (getByteControl (selectorControl, 0, pin) != statusSuccess || pin == lastPin)
        return;

    // Listeners run before lastPin is updated, so getLastPin still gives them the previous pin.
    listeners.call ([this] (Listener& l) { l.clockSelectorChanged (this); });
    lastPin = (uint8_t) pin;
}
} // namespace UacLib
