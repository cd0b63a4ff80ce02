/*
 * Separates the UsbDevice handle from the code that talks to the driver: UsbDevice forwards its
 * calls to this interface and an implementation answers them. The classes it mentions are only
 * declared, which avoids an include cycle with the headers that use it.
 */
#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace UacLib
{
class UsbConfigurationDescriptor;
class UsbControlRequest;
class DriverLibrary;

/** The per-device operations behind a UsbDevice. */
class UsbDeviceImplBase
{
public:
    virtual ~UsbDeviceImplBase() = default;

    virtual int getVendorId() const = 0;
    virtual int getProductId() const = 0;
    virtual int getRevision() const = 0;
    virtual juce::String getVersionString() const = 0;
    virtual juce::String getProductName() const = 0;
    virtual juce::String getSerialNumber() const = 0;
    virtual int getNumConfigurations() const = 0;
    // The caller owns the result and needs the full class definition to destroy it.
    virtual std::unique_ptr<UsbConfigurationDescriptor> getConfigurationDescriptor (int index) const = 0;
    // Not const, since an implementation may have to open the connection first.
    virtual juce::String getStringDescriptor (int languageId, int index) = 0;
    virtual int open() = 0;
    virtual int close() = 0;
    virtual int controlTransfer (UsbControlRequest& request) = 0;
    virtual bool isBusy() const = 0;
    virtual int getIndex() const = 0;
    virtual void* getHandle() const = 0;

    /** The driver library the device was found through. */
    virtual const DriverLibrary& getDriver() const = 0;
};
} // namespace UacLib
