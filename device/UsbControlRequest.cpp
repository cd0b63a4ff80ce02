/*
 * Packs the fields of a control transfer and holds its payload, inline or on the heap by size.
 */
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
    data.assign (bytes, length);
}

void UsbControlRequest::Bytes::assign (const void* bytes, size_t length)
{
    // Freed first because getData prefers the heap whenever it exists; a short payload after a
    // long one must go back inline.
    heap.free();
    if (length > inlineCapacity)
        heap.calloc (length);

    size = length;
    if (bytes != nullptr && length > 0)
        std::memcpy (getData(), bytes, length);
    else if (length > 0)
        std::memset (getData(), 0, length);
}
} // namespace UacLib
