/*
 * Forwards device queries to a UsbDevicesImpl, which owns the driver and the device list, and
 * keeps the listener list itself. The implementation holds a reference back to this object and
 * reports arrivals and removals through callListeners.
 */
#include "device/UsbDevices.h"

#include "device/UsbDevicesImpl.h"
#include "platform/ExecutableLocation.h"

namespace UacLib
{
JUCE_IMPLEMENT_SINGLETON (UsbDevices)

DriverLibrary::Options UsbDevices::defaultOptions()
{
    DriverLibrary::Options options;
    options.searchFolder = juce::File (juce::String (platform::ExecutableLocation::folder()));
    return options;
}

UsbDevices::UsbDevices()
    : UsbDevices (defaultOptions())
{
}

UsbDevices::UsbDevices (const DriverLibrary::Options& options)
{
    impl = std::make_unique<UsbDevicesImpl> (*this, options);
}

UsbDevices::~UsbDevices()
{
    // The implementation goes first: its destructor stops the watcher thread, which can still be
    // reporting through this object, so the listener list has to be alive until that thread has
    // ended.
    impl.reset();
    clearSingletonInstance();
}

void UsbDevices::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.add (listener);
}

void UsbDevices::removeListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.remove (listener);
}

juce::Array<UsbDevice*> UsbDevices::getDevices (int vendorId, int productId) const
{
    return impl->getDevices (vendorId, productId);
}

juce::Array<UsbDevice*> UsbDevices::getAllDevices() const
{
    return impl->getAllDevices();
}

const DriverLibrary& UsbDevices::getDriver() const
{
    return impl->getDriver();
}

void UsbDevices::callListeners (const std::function<void (Listener&)>& fn)
{
    listeners.call ([&fn] (Listener& l) { fn (l); });
}
} // namespace UacLib
