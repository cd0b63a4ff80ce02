#include "device/UsbControlRequest.h"

namespace UacLib
{
UsbControlRequest::UsbControlRequest (uint8_t requestType, uint8_t recipient, uint8_t request,
                                      uint16_t value, uint16_t index, const void* bytes, size_t length)
    : bmRequestType ((uint8_t) ((requestType & 0xE0) | (recipient & 0x1F))),
      bRequest (request),
      wValue (value),
      wIndex (index)
{
    if (length > 0)
    {
        if (bytes != nullptr)
            data.append (bytes, length);
        else
            data.setSize (length, true);
    }
}
} // namespace UacLib
