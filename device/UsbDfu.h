#pragma once

#include "device/FirmwareImage.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace UacLib
{
class DriverLibrary;
class UsbDevice;
class UsbDfuImpl;
class UsbDfuImplBase;

/** Installs a firmware image into one connected interface through the driver's
    firmware-upgrade entry points, and can make it revert to its factory image.

    Threads: create and delete it on the message thread (its 10 ms status timer lives
    there, and listeners are called there). startDownload blocks until the transfer
    ends and must run on another thread; it must have returned before the UsbDfu is
    deleted. The driver's firmware calls address the interface at enumeration index 0:
    every transfer (download, upload, revert) is refused with 2 and a diagnostic line
    unless that is this UsbDfu's own interface. */
class UsbDfu
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** Bytes done so far of the whole transfer (for a download, across all segments). */
        virtual void dfuProgress (UsbDfu* dfu, juce::uint64 done, juce::uint64 total) = 0;

        /** The transfer's status changed: 3 running, 5 finished, 6 failed. */
        virtual void dfuStatusChanged (UsbDfu* dfu, int status) = 0;
    };

    /** The device's ids are taken now, so the UsbDfu outlives the device's removal.
        A null device gives a UsbDfu whose every operation fails with 2. */
    explicit UsbDfu (UsbDevice* device);
    ~UsbDfu();

    /** Message thread. Null and a listener already present are ignored. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** 10 when the file does not exist, 11 when it cannot be read or is refused
        (see FirmwareImage), 0 when it is loaded. */
    int loadFirmwareFile (const juce::File& file, bool requireMagic);

    /** The same for an image already in memory (bytes read and checked once by the
        caller, so the image sent is the image checked): 11 when refused, 0 when loaded. */
    int loadFirmwareImage (juce::MemoryBlock bytes, bool requireMagic);

    /** Sends every segment of the loaded image and waits until the last one ends:
        0 when all finished; 2 when no image is loaded, the image is for another device,
        the driver refuses a step or a segment fails (the download stops there).
        Refused with 2 on the message thread. */
    int startDownload();

    /** After a download: true when the driver took a transfer of it and the download then
        failed (a segment failed, or a later segment was refused after the ones before it
        were written); false when it finished or was refused before anything was written
        (so a caller can tell the two apart). The same for an upload or a revert. */
    bool didTransferFail() const;

    /** A transfer the driver reports running with no byte progress for this long fails
        ("ERROR: Firmware transfer stalled: ..."); UsbDfuImpl::defaultStallLimitMs until set. */
    void setStallLimit (juce::uint32 milliseconds);

    /** Starts reading the interface's image back; when it finishes, getImage holds it. */
    int startUpload();

    /** 12 when the driver's status cannot be read, 13 when a transfer still runs,
        2 when the driver refuses, else 0: the revert runs and getStatus gives 3 until
        the status timer sees it end. */
    int revertToFactoryImage();

    /** See UsbDfuImplBase::getStatus. */
    int getStatus (int& status) const;
    int getStatus() const;

    /** Always false: waiting callers read getStatus, which stays 3 while a transfer runs. */
    bool isBusy() const;

    const FirmwareImage& getImage() const noexcept { return image; }

private:
    friend class UsbDfuImpl;

    void notifyProgress (juce::uint64 done, juce::uint64 total);
    void notifyStatus (int status);
    void setUploadedImage (juce::MemoryBlock bytes);

    const DriverLibrary* driver = nullptr;
    int vendorId = 0, productId = 0;
    juce::ListenerList<Listener> listeners;
    FirmwareImage image;
    std::unique_ptr<UsbDfuImplBase> impl;
    UsbDfuImpl* dfuImpl = nullptr;          // impl, as what it is

    JUCE_DECLARE_NON_COPYABLE (UsbDfu)
};
} // namespace UacLib
