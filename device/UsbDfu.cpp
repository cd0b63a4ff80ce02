#include "device/UsbDfu.h"

#include "device/UacStatus.h"
#include "device/UsbDevice.h"
#include "device/UsbDfuImpl.h"

namespace UacLib
{
UsbDfu::UsbDfu (UsbDevice* device)
{
    JUCE_ASSERT_MESSAGE_THREAD

    if (device != nullptr)
    {
        driver = &device->getDriver();
        vendorId = device->getVendorId();
        productId = device->getProductId();
    }

    impl = std::make_unique<UsbDfuImpl> (*this, driver, vendorId, productId);
}

UsbDfu::~UsbDfu()
{
    JUCE_ASSERT_MESSAGE_THREAD
    impl.reset();
}

void UsbDfu::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void UsbDfu::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

int UsbDfu::loadFirmwareFile (const juce::File& file, bool requireMagic)
{
    return image.loadFromFile (file, requireMagic);
}

int UsbDfu::startDownload()
{
    return impl->startDownload();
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
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->dfuProgress (this, done, total);
}

void UsbDfu::notifyStatus (int status)
{
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->dfuStatusChanged (this, status);
}

void UsbDfu::setUploadedImage (juce::MemoryBlock bytes)
{
    if (image.loadFromMemory (std::move (bytes), false) != statusSuccess)
        image.clear();
}
} // namespace UacLib
