#pragma once

#include "device/UsbConfigurationDescriptor.h"
#include "device/UsbDeviceImplBase.h"

namespace UacLib
{
/** The public handle of one connected interface. It belongs to the device list and
    stays valid until deviceRemoved for it has returned. */
class UsbDevice
{
public:
    explicit UsbDevice (UsbDeviceImplBase& implementation) : impl (implementation) {}

    int getVendorId() const { return impl.getVendorId(); }
    int getProductId() const { return impl.getProductId(); }
    int getRevision() const { return impl.getRevision(); }

    /** The revision as three decimal numbers: 0x0412 gives "4.1.2". */
    juce::String getVersionString() const { return impl.getVersionString(); }

    juce::String getProductName() const { return impl.getProductName(); }
    juce::String getSerialNumber() const { return impl.getSerialNumber(); }
    int getNumConfigurations() const { return impl.getNumConfigurations(); }

    /** A copy of configuration i, or null when i is out of range. */
    std::unique_ptr<UsbConfigurationDescriptor> getConfigurationDescriptor (int i) const { return impl.getConfigurationDescriptor (i); }

    /** Text of string descriptor index; index 0 or any failure gives empty text. */
    juce::String getStringDescriptor (int languageId, int index) { return impl.getStringDescriptor (languageId, index); }

    int open() { return impl.open(); }
    int close() { return impl.close(); }

    /** Sends one class request; a GET receives its answer in request.data.
        5 when the device is not open, 2 on failure, 0 on success. */
    int controlTransfer (UsbControlRequest& request) { return impl.controlTransfer (request); }

    bool isBusy() const { return impl.isBusy(); }
    int getIndex() const { return impl.getIndex(); }
    void* getHandle() const { return impl.getHandle(); }
    const DriverLibrary& getDriver() const { return impl.getDriver(); }

private:
    UsbDeviceImplBase& impl;

    JUCE_DECLARE_NON_COPYABLE (UsbDevice)
};

/** True when configuration 0 of the device holds an audio-class interface; false for null. */
bool isAudioDevice (UsbDevice* device);

/** The same test on a given configuration. */
bool isAudioDevice (const UsbConfigurationDescriptor& configuration);
} // namespace UacLib
