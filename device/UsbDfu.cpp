/*
 * Holds the firmware image and the listeners for one interface and passes transfers on to
 * UsbDfuImpl. An image has to be loaded before startDownload, which reads it through getImage. The
 * implementation reports back through notifyProgress, notifyStatus and setUploadedImage, so the
 * same image member is the source of a download and the result of an upload.
 */
#include "device/UsbDfu.h"

#include "device/UacStatus.h"
#include "device/UsbDevice.h"
#include "device/UsbDfuImpl.h"

namespace UacLib
{
UsbDfu::UsbDfu (UsbDevice* device)
{
    JUCE_ASSERT_MESSAGE_THREAD

    TUsbAudioHandle connection = nullptr;

    // With a null device the driver pointer stays null, which is what the implementation tests
    // before it starts a transfer.
    if (device != nullptr)
    {
        driver = &device->getDriver();
        vendorId = device->getVendorId();
        productId = device->getProductId();
        connection = device->getHandle();
    }

    // dfuImpl points at the object that impl owns, so it must not be deleted, nor used once impl
    // is reset.
    dfuImpl = new UsbDfuImpl (*this, driver, vendorId, productId, connection);
    impl.reset (dfuImpl);
}

UsbDfu::~UsbDfu()
{
    JUCE_ASSERT_MESSAGE_THREAD
    impl.reset();
}

void UsbDfu::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.add (listener);
}

void UsbDfu::removeListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.remove (listener);
}

int UsbDfu::loadFirmwareFile (const juce::File& file, bool requireMagic)
{
    return image.loadFromFile (file, requireMagic);
}

int UsbDfu::loadFirmwareImage (juce::MemoryBlock bytes, bool requireMagic)
{
    return image.loadFromMemory (std::move (bytes), requireMagic);
}

int UsbDfu::startDownload()
{
    return impl->startDownload();
}

bool UsbDfu::didTransferFail() const
{
    return dfuImpl->didTransferFail();
}

void UsbDfu::setStallLimit (juce::uint32 milliseconds)
{
    dfuImpl->setStallLimit (milliseconds);
}

int UsbDfu::startUpload()
{
    return impl->startUpload();
}

int UsbDfu::revertToFactoryImage()
{
    return impl->revertToFactoryImage();
}

int UsbDfu::getStatus (int& status) const
{
    return impl->getStatus (status);
}

int UsbDfu::getStatus() const
{
    int status = 0;
    impl->getStatus (status);
    return status;
}

bool UsbDfu::isBusy() const
{
    return impl->isBusy();
}

void UsbDfu::notifyProgress (juce::uint64 done, juce::uint64 total)
{
    listeners.call ([&] (Listener& l) { l.dfuProgress (this, done, total); });
}

void UsbDfu::notifyStatus (int status)
{
    listeners.call ([&] (Listener& l) { l.dfuStatusChanged (this, status); });
}

void UsbDfu::setUploadedImage (juce::MemoryBlock bytes)
{
    // Bytes read back are accepted without the magic. If they are refused, the image is emptied so
    // that getImage does not offer older data as the upload.
    if (image.loadFromMemory (std::move (bytes), false) != statusSuccess)
        image.clear();
}
} // namespace UacLib
