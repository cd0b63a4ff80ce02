/*
 * Keeps a list of devices in step with the driver. A watcher thread waits on the plug event and
 * enumerates again on each signal; differences from the list are applied under the lock, then
 * handed to deliver, which has the listeners called on the message thread and blocks until they
 * return. The lock is released before each delivery, so a listener can query the list from there.
 */
#include "device/UsbDevicesImpl.h"

#include "device/DebugLog.h"

#include <atomic>
#include <memory>

namespace UacLib
{
namespace
{
constexpr int eventWaitMs = 20;
constexpr int stopTimeoutMs = 5000;
} // namespace

UsbDevicesImpl::UsbDevicesImpl (UsbDevices& o, const DriverLibrary::Options& options)
    : juce::Thread ("UsbDevicesImpl"), owner (o), serialNumbers (options.serialNumbers)
{
    driver.bind (options);

    if (driver.TUSBAUDIO_CheckApiVersion != nullptr)
        driver.TUSBAUDIO_CheckApiVersion (5, 0);

    // Devices present now are listed but reported to nobody: no listener exists yet.
    refreshDevices (false);

    if (driver.TUSBAUDIO_RegisterPnpNotification != nullptr && event.isValid())
        pnpRegistered = driver.TUSBAUDIO_RegisterPnpNotification (event.getNativeHandle(), event.getNativeHandle(), nullptr, 0, 0)
                        == TSTATUS_SUCCESS;

    // Started last, because run uses the driver, the event and the list set up above.
    startThread();
}

UsbDevicesImpl::~UsbDevicesImpl()
{
    // The watcher gives up a notification it is waiting to deliver, so it always stops.
    stopThread (stopTimeoutMs);

    // The driver was given the event's native handle, so the registration is withdrawn before the
    // event is closed.
    if (pnpRegistered && driver.TUSBAUDIO_UnregisterPnpNotification != nullptr)
        driver.TUSBAUDIO_UnregisterPnpNotification();

    event.close();

    const juce::ScopedLock sl (lock);
    devices.clear();
}

void UsbDevicesImpl::run()
{
    // The short wait bounds how long a stop request goes unnoticed when nothing is plugged in; the
    // second check skips an enumeration if the stop came during the wait.
    while (! threadShouldExit())
        if (event.wait (eventWaitMs) && ! threadShouldExit())
            refreshDevices();
}

bool UsbDevicesImpl::deliver (std::function<void()> fn)
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    // On the message thread fn has to run directly: waiting for a queued call would block the
    // thread that must run it.
    if (mm == nullptr || mm->isThisTheMessageThread())
    {
        fn();
        return true;
    }

    // Shared ownership, because after a cancel the queued call can outlive this function; if it
    // starts later, it finds cancelled set and skips fn.
    struct Pending
    {
        std::function<void()> fn;
        std::atomic<bool> cancelled { false };
        juce::WaitableEvent done;
    };

    auto pending = std::make_shared<Pending>();
    pending->fn = std::move (fn);

    if (! juce::MessageManager::callAsync ([pending] {
            if (! pending->cancelled)
                pending->fn();
            pending->done.signal();
        }))
        return false;

    while (! pending->done.wait (eventWaitMs))
    {
        if (threadShouldExit())
        {
            pending->cancelled = true;
            return false;
        }
    }

    return true;
}

void UsbDevicesImpl::refreshDevices (bool notify)
{
    // A failed enumeration leaves the list alone, instead of making every device look removed.
    if (driver.TUSBAUDIO_EnumerateDevices == nullptr || driver.TUSBAUDIO_EnumerateDevices() != TSTATUS_SUCCESS)
        return;

    const auto count = driver.TUSBAUDIO_GetDeviceCount != nullptr ? driver.TUSBAUDIO_GetDeviceCount() : 0u;
    debugLog ("Num Connected Devices: " + juce::String (count));

    // Each connection keeps its driver handle while plugged in: that is what identifies a
    // known device. Indices move as other devices come and go.
    juce::Array<UsbDeviceImpl*> present;
    juce::OwnedArray<UsbDeviceImpl> arrived;

    for (uint32_t e = 0; e < count; ++e)
    {
        TUsbAudioHandle handle = nullptr;
        if (driver.TUSBAUDIO_OpenDeviceByIndex == nullptr || driver.TUSBAUDIO_OpenDeviceByIndex (e, &handle) != TSTATUS_SUCCESS)
            continue;

        UsbDeviceImpl* known = nullptr;
        {
            const juce::ScopedLock sl (lock);
            for (auto* d : devices)
                if (d->getHandle() == handle)
                    known = d;
        }

        if (known != nullptr)
        {
            known->setIndex ((int) e);
            present.add (known);
        }
        else if (std::none_of (arrived.begin(), arrived.end(), [handle] (auto* d) { return d->getHandle() == handle; }))
        {
            // Held back until the removals are reported. If indices 0 and 1 give the same new
            // handle, index 0 makes the entry and index 1 adds none.
            arrived.add (new UsbDeviceImpl (driver, (int) e, handle, serialNumbers));
        }

        if (driver.TUSBAUDIO_CloseDevice != nullptr)
            driver.TUSBAUDIO_CloseDevice (handle);
    }

    // Example: with A and B listed and B and C enumerated, present holds B, removed gets A and
    // arrived holds C. Collecting first keeps the loop from changing the list it walks.
    juce::Array<UsbDeviceImpl*> removed;
    {
        const juce::ScopedLock sl (lock);
        for (auto* d : devices)
            if (! present.contains (d))
                removed.add (d);
    }

    for (auto* d : removed)
    {
        // Out of the list first, so nobody finds it while it is being reported; deleted
        // only once every listener has returned.
        std::unique_ptr<UsbDeviceImpl> gone;
        {
            const juce::ScopedLock sl (lock);
            gone.reset (devices.removeAndReturn (devices.indexOf (d)));
        }

        auto* handle = gone->getPublicHandle();
        // A false result ends the refresh: gone and the unreported arrivals are freed, and other
        // removed devices stay listed.
        if (notify && ! deliver ([this, handle] { owner.callListeners ([handle] (auto& l) { l.deviceRemoved (handle); }); }))
            return;
    }

    while (! arrived.isEmpty())
    {
        // Taking from the front keeps enumeration order. Ownership moves to devices before the
        // report, so a listener that queries the list already finds the new device.
        auto* d = arrived.removeAndReturn (0);
        {
            const juce::ScopedLock sl (lock);
            devices.add (d);
        }

        auto* handle = d->getPublicHandle();
        if (notify && ! deliver ([this, handle] { owner.callListeners ([handle] (auto& l) { l.deviceAdded (handle); }); }))
            return;
    }
}

juce::Array<UsbDevice*> UsbDevicesImpl::getDevices (int vendorId, int productId) const
{
    juce::Array<UsbDevice*> result;
    const juce::ScopedLock sl (lock);

    // Masking both sides compares the low 16 bits alone, so a sign-extended id still matches: -1
    // and 0xFFFF are equal here.
    for (auto* d : devices)
        if (auto* handle = d->getPublicHandle())
            if ((handle->getVendorId() & 0xFFFF) == (vendorId & 0xFFFF) && (handle->getProductId() & 0xFFFF) == (productId & 0xFFFF))
                result.add (handle);

    return result;
}

juce::Array<UsbDevice*> UsbDevicesImpl::getAllDevices() const
{
    juce::Array<UsbDevice*> result;
    const juce::ScopedLock sl (lock);

    for (auto* d : devices)
        if (auto* handle = d->getPublicHandle())
            result.add (handle);

    return result;
}
} // namespace UacLib
