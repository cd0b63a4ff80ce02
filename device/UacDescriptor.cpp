#include "device/UacDescriptor.h"

#include "device/DebugLog.h"
#include "device/UacStatus.h"
#include "device/UacTopology.h"
#include "device/UsbControlRequest.h"
#include "device/UsbConfigurationDescriptor.h"
#include "device/UsbDevice.h"

#include <cmath>
#include <cstring>

namespace UacLib
{
namespace
{
constexpr uint8_t classInterfaceIn = 0xA1, classInterfaceOut = 0x21, interfaceRecipient = 0x01;

uint16_t controlValue (int selector, int channel) noexcept
{
    return (uint16_t) ((selector << 8) | channel);
}

void putLittleEndian (uint8_t* bytes, uint32_t value, size_t n) noexcept
{
    for (size_t i = 0; i < n; ++i)
        bytes[i] = (uint8_t) (value >> (8 * i));
}

uint32_t getLittleEndian (const uint8_t* bytes, size_t n) noexcept
{
    uint32_t value = 0;
    for (size_t i = 0; i < n; ++i)
        value |= (uint32_t) bytes[i] << (8 * i);
    return value;
}
} // namespace

UacDescriptor::UacDescriptor (const UsbDescriptor& d, UacTopology* t)
    : UsbDescriptor (d), topology (t)
{
}

int UacDescriptor::getNameIndexOffset() const
{
    return getLength() > 0 ? (int) getLength() - 1 : 0;
}

uint8_t UacDescriptor::getNameIndex() const
{
    return getByte ((size_t) getNameIndexOffset());
}

uint16_t UacDescriptor::getWord (size_t i) const noexcept
{
    return i + 2 <= getLength() ? (uint16_t) getLittleEndian (getData() + i, 2) : 0;
}

uint32_t UacDescriptor::getLong (size_t i) const noexcept
{
    return i + 4 <= getLength() ? getLittleEndian (getData() + i, 4) : 0;
}

int UacDescriptor::transfer (bool isGet, int request, uint16_t value, void* buffer, const void* source, size_t length) const
{
    UsbControlRequest r (isGet ? classInterfaceIn : classInterfaceOut, interfaceRecipient, (uint8_t) request, value,
                         (uint16_t) ((getId() & 0xFF) << 8), isGet ? nullptr : source, length);

    auto* usbDevice = topology != nullptr ? topology->getDevice() : nullptr;
    int status = statusFailure;

    if (usbDevice != nullptr && ! usbDevice->isBusy())
        status = usbDevice->controlTransfer (r);

    if (isGet && buffer != nullptr && length > 0)
    {
        std::memset (buffer, 0, length);
        std::memcpy (buffer, r.data.getData(), juce::jmin (length, r.data.getSize()));
    }

    return status;
}

bool UacDescriptor::isAddressable (int selector, int channel) const
{
    // wValue holds each in one byte: anything wider would reach another control.
    if (juce::isPositiveAndBelow (selector, 0x100) && juce::isPositiveAndBelow (channel, 0x100))
        return true;

    debugLog ("Unit " + juce::String (getId()) + ": selector " + juce::String (selector) + ", channel "
              + juce::String (channel) + " is out of range");
    return false;
}

int UacDescriptor::getControl (int request, int selector, int channel, void* buffer, size_t length) const
{
    if (! isAddressable (selector, channel))
    {
        if (buffer != nullptr && length > 0)
            std::memset (buffer, 0, length);
        return statusFailure;
    }

    return transfer (true, request, controlValue (selector, channel), buffer, nullptr, length);
}

int UacDescriptor::getMemory (int offset, void* buffer, size_t length) const
{
    return transfer (true, requestMem, (uint16_t) offset, buffer, nullptr, length);
}

int UacDescriptor::setControl (int request, int selector, int channel, const void* data, size_t length) const
{
    if (! isAddressable (selector, channel))
        return statusFailure;

    return transfer (false, request, controlValue (selector, channel), nullptr, data, length);
}

int UacDescriptor::setControlValue (int selector, int channel, int value) const
{
    uint8_t wire[4];
    putLittleEndian (wire, (uint32_t) value, 4);
    return setControl (requestCur, selector, channel, wire, 4);
}

int UacDescriptor::getFlagControl (int selector, int channel, bool& on) const
{
    uint8_t byte = 0;
    const auto status = getControl (requestCur, selector, channel, &byte, 1);
    on = status == statusSuccess && byte != 0;
    return status;
}

int UacDescriptor::setFlagControl (int selector, int channel, bool on) const
{
    const uint8_t byte = on ? 1 : 0;
    return setControl (requestCur, selector, channel, &byte, 1);
}

int UacDescriptor::getByteControl (int selector, int channel, int& value) const
{
    uint8_t byte = 0;
    const auto status = getControl (requestCur, selector, channel, &byte, 1);
    if (status == statusSuccess)
        value = byte;
    return status;
}

int UacDescriptor::setByteControl (int selector, int channel, int value) const
{
    const auto byte = (uint8_t) value;
    return setControl (requestCur, selector, channel, &byte, 1);
}

int UacDescriptor::setWordControl (int selector, int channel, int value) const
{
    uint8_t wire[2];
    putLittleEndian (wire, (uint32_t) value, 2);
    return setControl (requestCur, selector, channel, wire, 2);
}

int UacDescriptor::getIntControl (int selector, int channel, int& value) const
{
    uint32_t word = 0;
    const auto status = getUInt32Control (selector, channel, word);
    if (status == statusSuccess)
        value = (int) word;
    return status;
}

int UacDescriptor::getUInt32Control (int selector, int channel, uint32_t& value) const
{
    uint8_t wire[4] = {};
    const auto status = getControl (requestCur, selector, channel, wire, 4);
    if (status == statusSuccess)
        value = getLittleEndian (wire, 4);
    return status;
}

int UacDescriptor::getDecibelControl (int selector, int channel, double& decibels) const
{
    uint8_t wire[2] = {};
    const auto status = getControl (requestCur, selector, channel, wire, 2);
    if (status == statusSuccess)
        decibels = decodeDecibels ((int16_t) getLittleEndian (wire, 2));
    return status;
}

int UacDescriptor::setDecibelControl (int selector, int channel, double decibels) const
{
    int16_t word = 0;
    if (! encodeDecibels (decibels, word))
    {
        debugLog ("Refused a decibel value that is not a number: entity " + juce::String (getId())
                  + ", selector " + juce::String (selector) + ", channel " + juce::String (channel));
        return statusFailure;
    }

    return setWordControl (selector, channel, word);
}

int UacDescriptor::setFloatControl (int selector, int channel, float value) const
{
    uint32_t word = 0;
    static_assert (sizeof (word) == sizeof (value), "IEEE 754 single precision");
    std::memcpy (&word, &value, sizeof (word));

    uint8_t wire[4];
    putLittleEndian (wire, word, 4);
    return setControl (requestCur, selector, channel, wire, 4);
}

bool UacDescriptor::encodeDecibels (double decibels, int16_t& word) noexcept
{
    if (std::isnan (decibels))
        return false;

    const auto scaled = std::trunc (decibels * 256.0);
    word = (int16_t) juce::jlimit (-32768.0, 32767.0, scaled);
    return true;
}

double UacDescriptor::decodeDecibels (int16_t word) noexcept
{
    return (double) (word / 256);
}
} // namespace UacLib
