#pragma once

#include "device/DriverLibrary.h"
#include "device/UsbDeviceImpl.h"
#include "device/UsbDevices.h"
#include "platform/PlugEvent.h"

#include <juce_events/juce_events.h>

namespace UacLib
{
/** Binds the driver, keeps the known devices and watches the plug event on the
    thread "UsbDevicesImpl". The list changes only on that thread (and once in the
    constructor); readers on other threads take the lock. */
class UsbDevicesImpl : public juce::Thread
{
public:
    UsbDevicesImpl (UsbDevices& owner, const DriverLibrary::Options& options);
    ~UsbDevicesImpl() override;

    void run() override;

    /** Enumerates, reports removed devices, then new ones. */
    void refreshDevices (bool notify = true);

    juce::Array<UsbDevice*> getDevices (int vendorId, int productId) const;
    juce::Array<UsbDevice*> getAllDevices() const;
    const DriverLibrary& getDriver() const noexcept { return driver; }

private:
    /** Runs fn on the message thread and waits for it to return. Gives up, and fn is then
        never run, when this thread is asked to stop; returns false in that case. */
    bool deliver (std::function<void()> fn);

    UsbDevices& owner;
    DriverLibrary driver;
    platform::PlugEvent event;
    juce::OwnedArray<UsbDeviceImpl> devices;
    juce::CriticalSection lock;
    bool pnpRegistered = false;
    const bool serialNumbers;

    JUCE_DECLARE_NON_COPYABLE (UsbDevicesImpl)
};
} // namespace UacLib
