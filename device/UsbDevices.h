#pragma once

#include "device/DriverLibrary.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace UacLib
{
class UsbDevice;
class UsbDevicesImpl;

/** The list of connected interfaces. Arrivals and removals are reported to listeners on
    the message thread. The application uses the process-wide instance; the launcher and
    tests may make their own. */
class UsbDevices : public juce::DeletedAtShutdown
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void deviceAdded (UsbDevice* device) = 0;
        virtual void deviceRemoved (UsbDevice* device) = 0;
    };

    /** Binds the driver found from the executable's folder and makes the first enumeration. */
    UsbDevices();

    /** Binds the driver found from the given options. */
    explicit UsbDevices (const DriverLibrary::Options& options);

    ~UsbDevices() override;

    JUCE_DECLARE_SINGLETON (UsbDevices, false)

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Every known device with this 16-bit vendor and product id, in list order. */
    juce::Array<UsbDevice*> getDevices (int vendorId, int productId) const;

    /** Every known device, whatever its ids, in list order. */
    juce::Array<UsbDevice*> getAllDevices() const;

    const DriverLibrary& getDriver() const;

    /** Calls fn on every listener from the last registered to the first; a listener may
        remove itself or others during the call. Message thread only. */
    void callListeners (const std::function<void (Listener&)>& fn);

    static DriverLibrary::Options defaultOptions();

private:
    juce::ListenerList<Listener> listeners;
    std::unique_ptr<UsbDevicesImpl> impl;

    JUCE_DECLARE_NON_COPYABLE (UsbDevices)
};
} // namespace UacLib
