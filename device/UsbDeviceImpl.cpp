/*
 * Runs one interface through the driver library's function pointers. The constructor reads
 * properties and configuration once through the handle it is given, and later getters answer from
 * those stored copies. Control transfers need open first, while string look-ups open the
 * connection for themselves when it is closed. The closed flag records whether this object holds a
 * connection, and openConnection checks that the index still leads to the same handle.
 */
#include "device/UsbDeviceImpl.h"

#include "device/UacStatus.h"
#include "device/UsbControlRequest.h"
#include "device/Utf16Text.h"

namespace UacLib
{
namespace
{
constexpr uint32_t configurationBufferSize = 1024;
// Counted in bytes, so the buffer holds 512 UTF-16 units.
constexpr uint32_t stringBufferSize = 1024;
constexpr uint32_t requestTimeoutMs = 1000;
} // namespace

UsbDeviceImpl::UsbDeviceImpl (const DriverLibrary& d, int enumerationIndex, TUsbAudioHandle h, bool readSerialNumber)
    : driver (d), index (enumerationIndex), handle (h)
{
    bool propertiesRead = false;

    // A driver function is tested for null before it is called, and a missing one counts as a
    // failed read.
    if (driver.TUSBAUDIO_GetDeviceProperties != nullptr
        && driver.TUSBAUDIO_GetDeviceProperties (handle, &properties) == TSTATUS_SUCCESS)
    {
        propertiesRead = true;
        productName = Utf16Text::decode (properties.productString);
        if (readSerialNumber)
            serialNumber = Utf16Text::decode (properties.serialNumberString);
    }
    else
    {
        // Clears whatever the failed call may have written, so the ids read as 0.
        properties = {};
    }

    uint8_t buffer[configurationBufferSize] = {};
    uint32_t length = 0;
    const bool configurationRead = driver.TUSBAUDIO_GetUsbConfigDescriptor != nullptr
                                   && driver.TUSBAUDIO_GetUsbConfigDescriptor (handle, buffer, sizeof (buffer), &length) == TSTATUS_SUCCESS;

    // Must come before the configuration is stored, because the configuration keeps this pointer;
    // it is null there when the properties could not be read.
    if (propertiesRead && configurationRead)
        publicHandle = std::make_unique<UsbDevice> (*this);

    // The stored configuration refers to the device's public handle.
    if (configurationRead)
        configurations.add (new UsbConfigurationDescriptor (buffer, juce::jmin (length, configurationBufferSize), publicHandle.get()));
}

UsbDeviceImpl::~UsbDeviceImpl()
{
    // Gives the driver back a connection that is still open.
    if (! closed)
        close();
}

int UsbDeviceImpl::getVendorId() const   { return (int) (properties.usbVendorId & 0xFFFF); }
int UsbDeviceImpl::getProductId() const  { return (int) (properties.usbProductId & 0xFFFF); }
int UsbDeviceImpl::getRevision() const   { return (int) (properties.usbRevisionId & 0xFFFF); }

juce::String UsbDeviceImpl::getVersionString() const
{
    const auto r = getRevision();
    // The high byte is printed as one number and the low byte as two hex digits, so 0x1234 gives
    // 18.3.4.
    return juce::String (r >> 8) + "." + juce::String ((r & 0xFF) >> 4) + "." + juce::String (r & 0xF);
}

juce::String UsbDeviceImpl::getProductName() const  { return productName; }
juce::String UsbDeviceImpl::getSerialNumber() const { return serialNumber; }
int UsbDeviceImpl::getNumConfigurations() const     { return configurations.size(); }

std::unique_ptr<UsbConfigurationDescriptor> UsbDeviceImpl::getConfigurationDescriptor (int i) const
{
    // OwnedArray gives null for an index out of range, negative ones included, so no separate
    // check is needed.
    if (auto* c = configurations[i])
        return std::make_unique<UsbConfigurationDescriptor> (*c);
    return nullptr;
}

int UsbDeviceImpl::openConnection()
{
    if (driver.TUSBAUDIO_OpenDeviceByIndex == nullptr)
        return statusFailure;

    TUsbAudioHandle opened = nullptr;
    // The index is loaded at the time of the call because setIndex may have changed it since the
    // last enumeration.
    if (driver.TUSBAUDIO_OpenDeviceByIndex ((uint32_t) index.load(), &opened) != TSTATUS_SUCCESS)
        return statusFailure;

    if (opened != handle)
    {
        // The index leads to another connection: this interface has gone.
        if (driver.TUSBAUDIO_CloseDevice != nullptr)
            driver.TUSBAUDIO_CloseDevice (opened);
        return statusFailure;
    }

    return statusSuccess;
}

juce::String UsbDeviceImpl::getStringDescriptor (int languageId, int stringIndex)
{
    if (stringIndex == 0 || driver.TUSBAUDIO_GetUsbStringDescriptorString == nullptr)
        return {};

    // Remembers whether the connection was closed on entry. The flag itself is left alone, since
    // the connection opened here lasts only for this look-up.
    const bool openedHere = closed;
    if (openedHere && openConnection() != statusSuccess)
        return {};

    uint16_t buffer[stringBufferSize / 2] = {};
    const auto status = driver.TUSBAUDIO_GetUsbStringDescriptorString (handle, (uint8_t) stringIndex, (uint16_t) languageId,
                                                                        buffer, stringBufferSize);

    // Closes only a connection opened above; one the caller opened stays open.
    if (openedHere && driver.TUSBAUDIO_CloseDevice != nullptr)
        driver.TUSBAUDIO_CloseDevice (handle);

    return status == TSTATUS_SUCCESS ? Utf16Text::decode (buffer, stringBufferSize / 2) : juce::String();
}

int UsbDeviceImpl::open()
{
    // Opening twice succeeds without a second driver call, so opens are not counted and one close
    // ends them.
    if (! closed)
        return statusSuccess;

    if (openConnection() != statusSuccess)
        return statusFailure;

    closed = false;
    return statusSuccess;
}

int UsbDeviceImpl::close()
{
    // Unlike a repeated open, a repeated close fails.
    if (driver.TUSBAUDIO_CloseDevice == nullptr || closed)
        return statusFailure;

    // If the driver refuses, closed stays false and the destructor tries again.
    if (driver.TUSBAUDIO_CloseDevice (handle) != TSTATUS_SUCCESS)
        return statusFailure;

    closed = true;
    return statusSuccess;
}

int UsbDeviceImpl::controlTransfer (UsbControlRequest& request)
{
    if (closed)
        return statusNotOpen;

    // The driver takes the fields separately: wIndex 0x3600 gives entity 54, and wValue 0x0502
    // gives selector 5 on channel 2.
    const auto entity = (uint8_t) (request.wIndex >> 8);
    const auto selector = (uint8_t) (request.wValue >> 8);
    const auto channel = (uint8_t) (request.wValue & 0xFF);
    const auto length = (uint32_t) request.data.getSize();
    uint32_t transferred = 0;
    TUsbAudioStatus status;

    if (request.isDeviceToHost())
    {
        if (driver.TUSBAUDIO_AudioControlRequestGet == nullptr)
            return statusFailure;
        status = driver.TUSBAUDIO_AudioControlRequestGet (handle, entity, request.bRequest, selector, channel,
                                                          request.data.getData(), length, &transferred, requestTimeoutMs);
    }
    else
    {
        if (driver.TUSBAUDIO_AudioControlRequestSet == nullptr)
            return statusFailure;
        status = driver.TUSBAUDIO_AudioControlRequestSet (handle, entity, request.bRequest, selector, channel,
                                                          request.data.getData(), length, &transferred, requestTimeoutMs);
    }

    return status == TSTATUS_SUCCESS ? statusSuccess : statusFailure;
}
} // namespace UacLib
