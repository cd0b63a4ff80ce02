#pragma once

#include "device/DriverLibrary.h"
#include "device/UsbConfigurationDescriptor.h"
#include "device/UsbDevice.h"

#include <atomic>

namespace UacLib
{
/** One interface known to the device list, on the driver library.
    It is identified by the driver handle of its connection, which stays the same for
    as long as the interface is plugged in; its enumeration index follows every enumeration. */
class UsbDeviceImpl : public UsbDeviceImplBase
{
public:
    /** Reads the properties and the configuration descriptor through the open handle;
        the public handle exists only when both reads succeeded. */
    UsbDeviceImpl (const DriverLibrary& driver, int enumerationIndex, TUsbAudioHandle handle, bool readSerialNumber = true);
    ~UsbDeviceImpl() override;

    /** The public handle, or null when the device could not be read. */
    UsbDevice* getPublicHandle() const noexcept { return publicHandle.get(); }

    void setIndex (int newIndex) noexcept { index = newIndex; }

    int getVendorId() const override;
    int getProductId() const override;
    int getRevision() const override;
    juce::String getVersionString() const override;
    juce::String getProductName() const override;
    juce::String getSerialNumber() const override;
    int getNumConfigurations() const override;
    std::unique_ptr<UsbConfigurationDescriptor> getConfigurationDescriptor (int i) const override;
    juce::String getStringDescriptor (int languageId, int stringIndex) override;
    int open() override;
    int close() override;
    int controlTransfer (UsbControlRequest& request) override;
    bool isBusy() const override { return false; }
    int getIndex() const override { return index; }
    void* getHandle() const override { return handle; }
    const DriverLibrary& getDriver() const override { return driver; }

private:
    /** Opens the connection at the current index; fails when the index now leads elsewhere. */
    int openConnection();

    const DriverLibrary& driver;
    juce::OwnedArray<UsbConfigurationDescriptor> configurations;
    std::unique_ptr<UsbDevice> publicHandle;
    std::atomic<int> index;
    TUsbAudioHandle handle;
    TUsbAudioDeviceProperties properties {};
    juce::String productName, serialNumber;
    bool closed = true;

    JUCE_DECLARE_NON_COPYABLE (UsbDeviceImpl)
};
} // namespace UacLib
