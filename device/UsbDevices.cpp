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
    impl.reset();
    clearSingletonInstance();
}

void UsbDevices::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void UsbDevices::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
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
    for (int i = listeners.size(); --i >= 0;)
    {
        fn (*listeners.getUnchecked (i));
        i = juce::jmin (i, listeners.size());
    }
}
} // namespace UacLib
