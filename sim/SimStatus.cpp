/*
 * Maps each status code to a fixed English sentence for display. The texts are string literals, so
 * callers may keep the pointer and must not free it.
 */
#include "sim/SimStatus.h"

namespace kivsim
{
const char* SimStatus::text (uint32_t status) noexcept
{
    // The switch is on a plain integer, so the compiler won't point out a code without a case; it
    // would get the generic text.
    switch (status)
    {
        case success:            return "The operation completed successfully.";
        case invalidHandle:      return "The device handle is not valid.";
        case deviceDisconnected: return "The device has been disconnected.";
        case invalidParameter:   return "A parameter is not valid.";
        case bufferTooSmall:     return "The buffer is too small.";
        case notSupported:       return "The operation is not supported.";
        case requestStalled:     return "The device stalled the request.";
        case busy:               return "The device is busy.";
        case timeout:            return "The request timed out.";
        case noSuchDevice:       return "No device with this index.";
        case openFailed:         return "The device could not be opened.";
        case requestFailed:      return "The device did not answer the request.";
        case folderUnavailable:  return "The simulation folder cannot be used.";
        // Codes count up from 0xEE000001, which makes this one 0xEE00000D; inserting a code
        // earlier in the enum shifts those after it.
        case alreadyPlugged:     return "An interface with this serial number is already plugged in.";
        case unknownModel:       return "Unknown interface model.";
        default:                 return "Unknown status.";
    }
}
} // namespace kivsim
