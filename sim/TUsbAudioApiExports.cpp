// The driver's control API, exported with C linkage; each entry point forwards to the
// process's SimDriver. KIVSIM_WITHOUT_GET_DFU_STATUS builds a library that lacks
// TUSBAUDIO_GetDfuStatus, for checking how a caller copes with a missing entry point.

#include "sim/KivSimDriverApi.h"
#include "sim/SimDriver.h"
#include "sim/SimFirmware.h"
#include "sim/SimStatus.h"

#include <type_traits>

using kivsim::SimDriver;
using kivsim::SimFirmware;
using kivsim::SimStatus;

// Every entry point is declared from the contract's list, so each definition below
// must match its declared type exactly, and the type must match the pointer typedef.
#define KIVSIM_CHECK_ENTRY_POINT(name, ret, params) \
    static_assert (std::is_same_v<decltype (&name), name##_t>, #name " does not match its pointer type");
// Expands the check once for each listed name and ignores ret and params: for
// TUSBAUDIO_CloseDevice it compares the type of &TUSBAUDIO_CloseDevice with
// TUSBAUDIO_CloseDevice_t. The comparison happens inside decltype while compiling, so no entry
// point is called.
TUSBAUDIO_ENTRY_POINTS (KIVSIM_CHECK_ENTRY_POINT)
#undef KIVSIM_CHECK_ENTRY_POINT

extern "C" {

uint32_t TUSBAUDIO_GetApiVersion (void)
{
    return SimDriver::instance().getApiVersion();
}

// The answer is a plain int, not a TUsbAudioStatus, so it must not be read as a status code.
int TUSBAUDIO_CheckApiVersion (uint32_t majorVersion, uint32_t minorVersion)
{
    return SimDriver::instance().checkApiVersion (majorVersion, minorVersion);
}

// The two unnamed trailing arguments stay in the signature because the pointer type has them, but
// they are dropped: whatever a caller passes there has no effect.
TUsbAudioStatus TUSBAUDIO_RegisterPnpNotification (void* arrivalEvent, void* removalEvent, void* windowHandle,
                                                   uint32_t, uint32_t)
{
    return SimDriver::instance().registerPnpNotification (arrivalEvent, removalEvent, windowHandle);
}

TUsbAudioStatus TUSBAUDIO_UnregisterPnpNotification (void)
{
    return SimDriver::instance().unregisterPnpNotification();
}

TUsbAudioStatus TUSBAUDIO_EnumerateDevices (void)
{
    return SimDriver::instance().enumerateDevices();
}

// The count is the return value itself, which leaves no room for a separate status.
uint32_t TUSBAUDIO_GetDeviceCount (void)
{
    return SimDriver::instance().getDeviceCount();
}

// The return value carries the status, so the handle comes back through the pointer, for use in
// the calls that take a TUsbAudioHandle.
TUsbAudioStatus TUSBAUDIO_OpenDeviceByIndex (uint32_t deviceIndex, TUsbAudioHandle* handle)
{
    return SimDriver::instance().openDeviceByIndex (deviceIndex, handle);
}

TUsbAudioStatus TUSBAUDIO_CloseDevice (TUsbAudioHandle handle)
{
    return SimDriver::instance().closeDevice (handle);
}

TUsbAudioStatus TUSBAUDIO_GetDeviceProperties (TUsbAudioHandle handle, TUsbAudioDeviceProperties* properties)
{
    return SimDriver::instance().getDeviceProperties (handle, properties);
}

TUsbAudioStatus TUSBAUDIO_GetUsbConfigDescriptor (TUsbAudioHandle handle, uint8_t* buffer, uint32_t bufferSize,
                                                  uint32_t* bytesReturned)
{
    return SimDriver::instance().getUsbConfigDescriptor (handle, buffer, bufferSize, bytesReturned);
}

// The size counts bytes although buffer points to 16-bit units, and it is forwarded unscaled: a
// buffer of 64 units is passed as 128.
TUsbAudioStatus TUSBAUDIO_GetUsbStringDescriptorString (TUsbAudioHandle handle, uint8_t stringIndex, uint16_t languageId,
                                                        uint16_t* buffer, uint32_t bufferSizeBytes)
{
    return SimDriver::instance().getUsbStringDescriptorString (handle, stringIndex, languageId, buffer, bufferSizeBytes);
}

// GET and SET share one request path; the leading false selects GET. Entity, request, selector and
// channel are all uint8_t, so the compiler would accept them in a wrong order: keep the sequence
// as it is. For a memory block read with GET MEM, channelOrMixerControl carries the block's offset
// instead of a channel. The unnamed last argument is ignored.
TUsbAudioStatus TUSBAUDIO_AudioControlRequestGet (TUsbAudioHandle handle, uint8_t entityId, uint8_t request,
                                                  uint8_t controlSelector, uint8_t channelOrMixerControl, void* data,
                                                  uint32_t length, uint32_t* bytesTransferred, uint32_t)
{
    return SimDriver::instance().audioControlRequest (false, handle, entityId, request, controlSelector,
                                                      channelOrMixerControl, static_cast<uint8_t*> (data), length,
                                                      bytesTransferred);
}

// The leading true selects SET. Because the const is cast away here, audioControlRequest must not
// write through the data pointer when that flag is true; a caller may pass a constant that lies in
// read-only memory.
TUsbAudioStatus TUSBAUDIO_AudioControlRequestSet (TUsbAudioHandle handle, uint8_t entityId, uint8_t request,
                                                  uint8_t controlSelector, uint8_t channelOrMixerControl,
                                                  const void* data, uint32_t length, uint32_t* bytesTransferred, uint32_t)
{
    // A SET only reads the data; the shared request path takes it without const.
    return SimDriver::instance().audioControlRequest (true, handle, entityId, request, controlSelector,
                                                      channelOrMixerControl,
                                                      const_cast<uint8_t*> (static_cast<const uint8_t*> (data)),
                                                      length, bytesTransferred);
}

TUsbAudioStatus TUSBAUDIO_GetCurrentSampleRate (TUsbAudioHandle handle, uint32_t* sampleRate)
{
    return SimDriver::instance().getCurrentSampleRate (handle, sampleRate);
}

TUsbAudioStatus TUSBAUDIO_SetSampleRate (TUsbAudioHandle handle, uint32_t sampleRate)
{
    return SimDriver::instance().setSampleRate (handle, sampleRate);
}

// The array's size comes before the array here, the reverse of TUSBAUDIO_GetUsbConfigDescriptor,
// where the buffer comes first.
TUsbAudioStatus TUSBAUDIO_GetSupportedClockSources (TUsbAudioHandle handle, uint32_t arraySize,
                                                    TUsbAudioClockSource* clockSources, uint32_t* count)
{
    return SimDriver::instance().getSupportedClockSources (handle, arraySize, clockSources, count);
}

// The id is 32 bits wide here, while entity ids in SimTopology have 8. Keep it free of a narrowing
// cast: as a uint8_t, 297 would become 41, the id of the internal clock.
TUsbAudioStatus TUSBAUDIO_SetCurrentClockSource (TUsbAudioHandle handle, uint32_t clockSourceId)
{
    return SimDriver::instance().setCurrentClockSource (handle, clockSourceId);
}

TUsbAudioStatus TUSBAUDIO_GetASIOInstanceInfo (uint32_t instanceIndex, TUsbAudioAsioInstanceInfo* info)
{
    return SimDriver::instance().getAsioInstanceInfo (instanceIndex, info);
}

// Addresses an ASIO instance by id, not an open device by handle. The reserved argument is
// forwarded too, unlike the unnamed ones elsewhere, so the driver can judge its value.
TUsbAudioStatus TUSBAUDIO_SetASIOBufferPreferredSize (uint32_t reserved, uint32_t instanceId, uint32_t bufferSize,
                                                      uint32_t flags)
{
    return SimDriver::instance().setAsioBufferPreferredSize (reserved, instanceId, bufferSize, flags);
}

TUsbAudioStatus TUSBAUDIO_SetDeviceStreamingMode (TUsbAudioHandle handle, uint32_t mode, uint32_t flags)
{
    return SimDriver::instance().setDeviceStreamingMode (handle, mode, flags);
}

// Firmware upgrade: the entry points take no device handle; the first argument is an
// enumeration index (see SimFirmware).

TUsbAudioStatus TUSBAUDIO_LoadFirmwareImageFromBuffer (const uint8_t* bytes, uint32_t size, uint32_t flags)
{
    // The image goes to the SimFirmware singleton, not to SimDriver. The start, status, read-back
    // and unload calls below reach the same object, which is why none of them needs a handle to
    // the image.
    return SimFirmware::instance().loadImage (bytes, size, flags);
}

TUsbAudioStatus TUSBAUDIO_StartDfuDownload (uint32_t deviceIndex, uint32_t segment, uint32_t flags)
{
    return SimFirmware::instance().startDownload (deviceIndex, segment, flags);
}

TUsbAudioStatus TUSBAUDIO_StartDfuUpload (uint32_t deviceIndex, uint32_t segment, uint32_t flags)
{
    return SimFirmware::instance().startUpload (deviceIndex, segment, flags);
}

// Unlike the download and upload starts, this takes no segment, so flags is the second argument.
TUsbAudioStatus TUSBAUDIO_StartDfuRevertToFactoryImage (uint32_t deviceIndex, uint32_t flags)
{
    return SimFirmware::instance().startRevert (deviceIndex, flags);
}

#ifndef KIVSIM_WITHOUT_GET_DFU_STATUS
// The return value is the status of the query itself; completionStatus is a separate result and
// comes back through its pointer with the state and the byte counts.
TUsbAudioStatus TUSBAUDIO_GetDfuStatus (uint32_t* state, uint32_t* bytesDone, uint32_t* bytesTotal,
                                        uint32_t* completionStatus)
{
    return SimFirmware::instance().getStatus (state, bytesDone, bytesTotal, completionStatus);
}
#endif

TUsbAudioStatus TUSBAUDIO_EndDfuProc (void)
{
    return SimFirmware::instance().endProcedure();
}

// Lets a caller size the buffer it then hands to TUSBAUDIO_GetFirmwareImage.
TUsbAudioStatus TUSBAUDIO_GetFirmwareImageSize (uint32_t* size, uint32_t flags)
{
    return SimFirmware::instance().getImageSize (size, flags);
}

TUsbAudioStatus TUSBAUDIO_GetFirmwareImage (uint8_t* buffer, uint32_t bufferSize, uint32_t* bytesCopied, uint32_t flags)
{
    return SimFirmware::instance().getImage (buffer, bufferSize, bytesCopied, flags);
}

TUsbAudioStatus TUSBAUDIO_UnloadFirmwareImage (void)
{
    return SimFirmware::instance().unloadImage();
}

// Needs neither singleton, so a status can be turned into text without a device or an image. The
// pointer is passed on without a copy, and the caller has no matching call to release it.
const char* TUSBAUDIO_StatusCodeStringA (TUsbAudioStatus status)
{
    return SimStatus::text (status);
}

} // extern "C"
