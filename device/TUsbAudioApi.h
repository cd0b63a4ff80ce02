#pragma once

// The control API of the USB audio class driver, as the device library calls it.
// The library is loaded at run time and every entry point is resolved by name;
// each returns a 32-bit status, 0 meaning success.

#include <cstdint>

extern "C" {

typedef uint32_t TUsbAudioStatus;
typedef void* TUsbAudioHandle;

enum : TUsbAudioStatus { TSTATUS_SUCCESS = 0 };

// Device properties record: vendor id at 0, product id at 4, revision at 8,
// serial number (UTF-16) from 12, product name (UTF-16) from 524.
struct TUsbAudioDeviceProperties
{
    uint32_t usbVendorId;
    uint32_t usbProductId;
    uint32_t usbRevisionId;
    uint16_t serialNumberString[256];
    uint16_t productString[256];
    uint16_t manufacturerString[256];
};

// One supported clock source: 340 bytes, id at 0, UTF-16 name from 20.
struct TUsbAudioClockSource
{
    uint32_t clockSourceId;
    uint32_t clockSourceUnitId;
    uint32_t clockSelectorPinNumber;
    uint32_t clockIsValid;
    uint32_t clockSourceType;
    uint16_t clockNameString[160];
};

// ASIO instance information: 196 bytes, instance word at 0, current buffer size at 28,
// 32 supported buffer sizes from 36 (an unused entry is 0).
struct TUsbAudioAsioInstanceInfo
{
    uint32_t instanceId;
    uint32_t reserved0[6];
    uint32_t currentBufferSize;
    uint32_t reserved1;
    uint32_t bufferSizes[32];
    uint32_t reserved2[8];
};

static_assert (sizeof (TUsbAudioDeviceProperties) == 1548, "device properties layout");
static_assert (__builtin_offsetof (TUsbAudioDeviceProperties, serialNumberString) == 12, "serial offset");
static_assert (__builtin_offsetof (TUsbAudioDeviceProperties, productString) == 524, "product offset");
static_assert (sizeof (TUsbAudioClockSource) == 340, "clock source record size");
static_assert (__builtin_offsetof (TUsbAudioClockSource, clockNameString) == 20, "clock name offset");
static_assert (sizeof (TUsbAudioAsioInstanceInfo) == 196, "ASIO instance info size");
static_assert (__builtin_offsetof (TUsbAudioAsioInstanceInfo, currentBufferSize) == 28, "buffer size offset");
static_assert (__builtin_offsetof (TUsbAudioAsioInstanceInfo, bufferSizes) == 36, "buffer sizes offset");

// Driver firmware-upgrade states reported by TUSBAUDIO_GetDfuStatus.
enum : uint32_t
{
    TDFU_STATE_IDLE = 0,
    TDFU_STATE_BUSY = 3,
    TDFU_STATE_FINISHED = 5,
    TDFU_STATE_FAILED = 6
};

// Flag of TUSBAUDIO_StartDfuDownload: more segments follow.
enum : uint32_t { TDFU_FLAG_MORE_SEGMENTS = 0x10 };

} // extern "C"

// X-macro list of every entry point: name, return type, parameter list.
// The device library resolves each of these by name; the simulated driver exports them.
#define TUSBAUDIO_ENTRY_POINTS(X) \
    X (TUSBAUDIO_GetApiVersion, uint32_t, (void)) \
    X (TUSBAUDIO_CheckApiVersion, int, (uint32_t majorVersion, uint32_t minorVersion)) \
    X (TUSBAUDIO_RegisterPnpNotification, TUsbAudioStatus, (void* arrivalEvent, void* removalEvent, void* windowHandle, uint32_t windowMessage, uint32_t flags)) \
    X (TUSBAUDIO_UnregisterPnpNotification, TUsbAudioStatus, (void)) \
    X (TUSBAUDIO_EnumerateDevices, TUsbAudioStatus, (void)) \
    X (TUSBAUDIO_GetDeviceCount, uint32_t, (void)) \
    X (TUSBAUDIO_OpenDeviceByIndex, TUsbAudioStatus, (uint32_t deviceIndex, TUsbAudioHandle* handle)) \
    X (TUSBAUDIO_CloseDevice, TUsbAudioStatus, (TUsbAudioHandle handle)) \
    X (TUSBAUDIO_GetDeviceProperties, TUsbAudioStatus, (TUsbAudioHandle handle, TUsbAudioDeviceProperties* properties)) \
    X (TUSBAUDIO_GetUsbConfigDescriptor, TUsbAudioStatus, (TUsbAudioHandle handle, uint8_t* buffer, uint32_t bufferSize, uint32_t* bytesReturned)) \
    X (TUSBAUDIO_GetUsbStringDescriptorString, TUsbAudioStatus, (TUsbAudioHandle handle, uint8_t stringIndex, uint16_t languageId, uint16_t* buffer, uint32_t bufferSizeBytes)) \
    X (TUSBAUDIO_AudioControlRequestGet, TUsbAudioStatus, (TUsbAudioHandle handle, uint8_t entityId, uint8_t request, uint8_t controlSelector, uint8_t channelOrMixerControl, void* data, uint32_t length, uint32_t* bytesTransferred, uint32_t timeoutMillisecs)) \
    X (TUSBAUDIO_AudioControlRequestSet, TUsbAudioStatus, (TUsbAudioHandle handle, uint8_t entityId, uint8_t request, uint8_t controlSelector, uint8_t channelOrMixerControl, const void* data, uint32_t length, uint32_t* bytesTransferred, uint32_t timeoutMillisecs)) \
    X (TUSBAUDIO_GetCurrentSampleRate, TUsbAudioStatus, (TUsbAudioHandle handle, uint32_t* sampleRate)) \
    X (TUSBAUDIO_SetSampleRate, TUsbAudioStatus, (TUsbAudioHandle handle, uint32_t sampleRate)) \
    X (TUSBAUDIO_GetSupportedClockSources, TUsbAudioStatus, (TUsbAudioHandle handle, uint32_t arraySize, TUsbAudioClockSource* clockSources, uint32_t* count)) \
    X (TUSBAUDIO_SetCurrentClockSource, TUsbAudioStatus, (TUsbAudioHandle handle, uint32_t clockSourceId)) \
    X (TUSBAUDIO_GetASIOInstanceInfo, TUsbAudioStatus, (uint32_t instanceIndex, TUsbAudioAsioInstanceInfo* info)) \
    X (TUSBAUDIO_SetASIOBufferPreferredSize, TUsbAudioStatus, (uint32_t reserved, uint32_t instanceId, uint32_t bufferSize, uint32_t flags)) \
    X (TUSBAUDIO_SetDeviceStreamingMode, TUsbAudioStatus, (TUsbAudioHandle handle, uint32_t mode, uint32_t flags)) \
    X (TUSBAUDIO_LoadFirmwareImageFromBuffer, TUsbAudioStatus, (const uint8_t* bytes, uint32_t size, uint32_t flags)) \
    X (TUSBAUDIO_StartDfuDownload, TUsbAudioStatus, (uint32_t deviceIndex, uint32_t segment, uint32_t flags)) \
    X (TUSBAUDIO_StartDfuUpload, TUsbAudioStatus, (uint32_t deviceIndex, uint32_t segment, uint32_t flags)) \
    X (TUSBAUDIO_StartDfuRevertToFactoryImage, TUsbAudioStatus, (uint32_t deviceIndex, uint32_t flags)) \
    X (TUSBAUDIO_GetDfuStatus, TUsbAudioStatus, (uint32_t* state, uint32_t* bytesDone, uint32_t* bytesTotal, uint32_t* completionStatus)) \
    X (TUSBAUDIO_EndDfuProc, TUsbAudioStatus, (void)) \
    X (TUSBAUDIO_GetFirmwareImageSize, TUsbAudioStatus, (uint32_t* size, uint32_t flags)) \
    X (TUSBAUDIO_GetFirmwareImage, TUsbAudioStatus, (uint8_t* buffer, uint32_t bufferSize, uint32_t* bytesCopied, uint32_t flags)) \
    X (TUSBAUDIO_UnloadFirmwareImage, TUsbAudioStatus, (void)) \
    X (TUSBAUDIO_StatusCodeStringA, const char*, (TUsbAudioStatus status))

// Function-pointer types, one per entry point: TUSBAUDIO_GetApiVersion_t and so on.
#define TUSBAUDIO_DECLARE_POINTER_TYPE(name, ret, params) typedef ret (*name##_t) params;
TUSBAUDIO_ENTRY_POINTS (TUSBAUDIO_DECLARE_POINTER_TYPE)
#undef TUSBAUDIO_DECLARE_POINTER_TYPE
