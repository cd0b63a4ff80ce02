#pragma once

/* Test hooks of the simulated USB audio driver (libkivusbaudioapi.so).

   The plugged-in set lives in the simulation folder (KIV_SIM_DIR, default
   ${XDG_RUNTIME_DIR:-/tmp}/kiv-sim-<uid>) and is shared by every process that
   uses the same folder: kivsim_plug in one process is seen by the driver in
   all of them. So are each plugged interface's control values, meter memory and
   request faults (a state file per connection), the ASIO buffer sizes and the failing
   driver-level calls: a knob turned with kiv-sim is seen by the application. The
   faults of enumeration, the request logs and the API version answers belong to the
   calling process only.

   Devices are named by serial number, so a fault can be armed before the
   interface is plugged in. Statuses are those of TUSBAUDIO_StatusCodeStringA. */

#include <stdint.h>

#define KIVSIM_API __attribute__ ((visibility ("default")))

/* Pass as release to use the model's default release number. */
#define KIVSIM_DEFAULT_RELEASE (-1)

#ifdef __cplusplus
extern "C" {
#endif

/* One plugged-in interface. */
typedef struct KivSimInterface
{
    char model[16];          /* "kiv4", "kiv8" or "kiv16" */
    char serial[64];
    uint32_t productId;
    uint32_t release;        /* bcd */
    uint32_t connectionId;   /* unique per plug, growing in plug order */
    uint32_t asioOutputs;    /* output channels of the driver's ASIO device */
} KivSimInterface;

/* One class request that reached a device. */
typedef struct KivSimRequest
{
    uint8_t isSet;           /* 0: TUSBAUDIO_AudioControlRequestGet, 1: ...Set */
    uint8_t entity;
    uint8_t request;
    uint8_t selector;
    uint8_t channel;
    uint32_t length;         /* the request's length */
    uint32_t status;         /* what the driver answered */
    uint8_t data[256];       /* the first bytes sent or returned */
} KivSimRequest;

/* Plugs in an interface of model "kiv4", "kiv8" or "kiv16" (or its product name).
   serial: null or empty generates one; release: 0 to 0xFFFF or KIVSIM_DEFAULT_RELEASE.
   Returns the connection id, 0 on failure; status (may be null) receives the reason. */
KIVSIM_API uint32_t kivsim_plug (const char* model, const char* serial, int32_t release, uint32_t* status);

/* Unplugs the interface with this serial number / connection id; 1 when one was plugged in. */
KIVSIM_API int kivsim_unplug (const char* serial);
KIVSIM_API int kivsim_unplug_connection (uint32_t connectionId);

/* Unplugs every interface, also one rebooting now, which stays unplugged; returns how many. */
KIVSIM_API uint32_t kivsim_unplug_all (void);

/* Fills up to capacity entries in plug order; returns the number plugged in. */
KIVSIM_API uint32_t kivsim_list (KivSimInterface* interfaces, uint32_t capacity);

/* Faults, per serial number: reading the device properties / the configuration
   descriptor fails while fail is non-zero. */
KIVSIM_API void kivsim_fail_properties (const char* serial, int fail);
KIVSIM_API void kivsim_fail_config_descriptor (const char* serial, int fail);

/* The device properties record of this serial number gets these UTF-16 units in its
   product and serial-number text fields (256 units each): up to 256 of them, with no
   terminating zero when there are 256 or more (a driver that fills a field to its end).
   count 0 restores the interface's own texts. */
KIVSIM_API void kivsim_set_record_text (const char* serial, const uint16_t* units, uint32_t count);

/* The configuration descriptor of this serial number grows by extraBytes of further
   descriptors (4 bytes each, the last one shorter) after its own, and its total length
   with it; TUSBAUDIO_GetUsbConfigDescriptor then copies what fits into the caller's
   buffer and reports success with the whole length. 0 restores the interface's own. */
KIVSIM_API void kivsim_pad_config_descriptor (const char* serial, uint32_t extraBytes);

/* The interface with this serial number, as this process sees it, names clock source
   clockId with these UTF-16 units, in its string descriptor and in the driver's clock
   records. Returns a status. */
KIVSIM_API uint32_t kivsim_set_clock_name (const char* serial, uint8_t clockId, const uint16_t* units, uint32_t count);

/* The next count calls of TUSBAUDIO_OpenDeviceByIndex fail. */
KIVSIM_API void kivsim_fail_next_opens (uint32_t count);

/* Major version reported by TUSBAUDIO_GetApiVersion (default 5). */
KIVSIM_API void kivsim_set_api_major_version (uint32_t major);

/* Answer of TUSBAUDIO_CheckApiVersion for 5.0 (default non-zero). */
KIVSIM_API void kivsim_set_check_api_version (int answer);

/* Clears every fault and version answer set above and every firmware hook below, and
   ends any firmware transfer and pending reboot (the plugged set stays). */
KIVSIM_API void kivsim_reset_hooks (void);

/* Class requests that reached the interface with this serial number, oldest first:
   fills up to capacity entries and returns how many there are. */
KIVSIM_API uint32_t kivsim_request_log (const char* serial, KivSimRequest* requests, uint32_t capacity);
KIVSIM_API void kivsim_clear_request_log (const char* serial);

/* ---- Controls, meters and driver-level calls ----
   Interfaces are found by serial number among those plugged in now. Requests are
   validated against the model's topology: see kivsim_controls for what each control
   takes. */

#define KIVSIM_ANY (-1)   /* request fault field matching anything */
#define KIVSIM_EVERY (-1) /* fault count: every matching request or call */
#define KIVSIM_GET 0
#define KIVSIM_SET 1

/* Encodings of a control's bytes (little-endian). */
#define KIVSIM_ENCODING_FLAG 0        /* 1 byte, 0 or 1 */
#define KIVSIM_ENCODING_U8 1
#define KIVSIM_ENCODING_S16 2
#define KIVSIM_ENCODING_DB16 3        /* signed 16 bits, dB x 256 */
#define KIVSIM_ENCODING_S32 4
#define KIVSIM_ENCODING_U32 5
#define KIVSIM_ENCODING_SAMPLE_RATE 6 /* unsigned 32 bits, Hz */
#define KIVSIM_ENCODING_F32 7
#define KIVSIM_ENCODING_TEXT 8        /* up to the width, ending in a zero */

/* One control of a model's topology. */
typedef struct KivSimControlInfo
{
    uint8_t entity;
    uint8_t selector;
    uint16_t firstChannel;
    uint16_t channelCount;
    uint8_t width;           /* bytes; text: the most it takes */
    uint8_t encoding;        /* KIVSIM_ENCODING_* */
    uint8_t access;          /* 1 GET, 2 SET, 3 both */
    char name[39];
} KivSimControlInfo;

/* The controls of model ("kiv4", "kiv8", "kiv16" or its product name) in descriptor
   order: fills up to capacity entries and returns how many there are (0: unknown model). */
KIVSIM_API uint32_t kivsim_controls (const char* model, KivSimControlInfo* controls, uint32_t capacity);

/* Sets a control as the interface itself does (front-panel knobs and buttons, clock
   status), whatever its access and value: any control of the topology, in its width.
   Returns a status. */
KIVSIM_API uint32_t kivsim_set_control (const char* serial, uint8_t entity, uint8_t selector, uint8_t channel,
                                        const void* data, uint32_t length);
KIVSIM_API uint32_t kivsim_get_control (const char* serial, uint8_t entity, uint8_t selector, uint8_t channel,
                                        void* data, uint32_t length);

/* An external clock source (42 to 45 of a KIV 16) runs at rate Hz and is valid, or
   goes invalid (valid 0). */
KIVSIM_API uint32_t kivsim_set_clock (const char* serial, uint8_t clockId, uint32_t rate, int valid);

/* Sets a memory block: of the first mixer unit (20), offset 0 the input level words,
   1 the output level words, 2 the input clip flags, 3 the output clip flags; of the
   blend mixer (56), offset 0 its level words. length is the block's. From then on the
   interface's levels hold still and give what was set (blocks never set give zeros). */
KIVSIM_API uint32_t kivsim_set_memory (const char* serial, uint8_t entity, uint8_t offset, const void* data, uint32_t length);

/* What kivsim_set_memory left in a block (zeros when never set): fills up to capacity
   bytes; length (may be null) receives the block's length. */
KIVSIM_API uint32_t kivsim_get_memory (const char* serial, uint8_t entity, uint8_t offset, void* data,
                                       uint32_t capacity, uint32_t* length);

/* moving non-zero: the levels move again (the default after plugging in). */
KIVSIM_API uint32_t kivsim_set_levels_moving (const char* serial, int moving);

/* The next count (or KIVSIM_EVERY) class requests matching direction (KIVSIM_GET or
   KIVSIM_SET), entity, selector and channel fail; each may be KIVSIM_ANY. Up to 16 rules
   per interface; kivsim_reset_hooks clears them too. */
KIVSIM_API uint32_t kivsim_fail_requests (const char* serial, int direction, int entity, int selector, int channel,
                                          int32_t count);
KIVSIM_API uint32_t kivsim_clear_request_faults (const char* serial);

/* The next count (or KIVSIM_EVERY; 0 none) calls of a driver-level entry point fail:
   GetCurrentSampleRate, SetSampleRate, GetSupportedClockSources, SetCurrentClockSource,
   GetASIOInstanceInfo, SetASIOBufferPreferredSize or SetDeviceStreamingMode (with or
   without "TUSBAUDIO_"). */
KIVSIM_API uint32_t kivsim_fail_driver_call (const char* name, int32_t count);

/* The ASIO instance's buffer sizes: up to 32 non-zero sizes; count 0 lists none. The
   current size stays as it is. kivsim_reset_hooks restores 32 to 2048. */
KIVSIM_API uint32_t kivsim_set_buffer_sizes (const uint32_t* sizes, uint32_t count);

/* Every class request takes this long (microseconds, up to 1000000; 0 by default), as a
   real control transfer does. kivsim_reset_hooks sets 0 again. */
KIVSIM_API uint32_t kivsim_set_request_latency (uint32_t microseconds);
KIVSIM_API uint32_t kivsim_get_request_latency (void);

/* ---- Firmware upgrade ----
   The firmware entry points take no device handle: their first argument is an
   enumeration index, and a transfer goes to the interface at that index of the plugged
   set in plug order (the driver's enumeration order); 0 is the first plugged interface.
   A transfer runs on the driver's own thread: state 3 with the bytes done rising at the
   set speed, then 5, or KIVSIM_DFU_FAILED_STATE. When the last segment of a download
   (started without flag 0x10) finishes, the interface reboots: it is unplugged at once
   and plugged in again, same model and serial, after the reboot delay, with the release
   number of the new image. That release comes from the first image header (magic
   "TESSMAR_FIRMWARE" and the fixed header fields) found in the downloaded data: version
   bytes major.minor.patch give the bcd release 0xMMmp (minor and patch capped at 15),
   e.g. 4.2.0 gives 0x0420, shown as "4.2.0"; data without a header (a raw image) keeps
   the release the interface had. A revert to the factory image reboots it with the
   model's default release. An upload reads back the image last downloaded to the
   interface by this process, else its factory image. The state stays 5 or failed until
   TUSBAUDIO_EndDfuProc or TUSBAUDIO_UnloadFirmwareImage. Like the faults above, all of
   this belongs to the calling process; only the reboot's unplug and plug are shared. */

#define KIVSIM_DFU_FAILED_STATE 8u       /* the failed state a transfer ends in */
#define KIVSIM_DFU_NEVER_BACK 0xFFFFFFFFu /* reboot delay: the interface never comes back */
#define KIVSIM_DFU_NO_SEGMENT (-1)

/* Transfer kinds. */
#define KIVSIM_DFU_DOWNLOAD 1u
#define KIVSIM_DFU_UPLOAD 2u
#define KIVSIM_DFU_REVERT 3u

/* Revert faults. */
#define KIVSIM_DFU_REVERT_OK 0
#define KIVSIM_DFU_REVERT_BUSY 1       /* TUSBAUDIO_StartDfuRevertToFactoryImage answers "busy" */
#define KIVSIM_DFU_REVERT_FAILS 2      /* the revert runs halfway, then fails */

/* One transfer the driver started, oldest first. */
typedef struct KivSimDfuTransfer
{
    uint32_t kind;           /* KIVSIM_DFU_DOWNLOAD, ..._UPLOAD or ..._REVERT */
    uint32_t deviceIndex;
    uint32_t segment;        /* as passed to TUSBAUDIO_StartDfuDownload */
    uint32_t flags;
    uint32_t size;           /* bytes transferred when it completes */
    uint32_t checksum;       /* kivsim_dfu_checksum of those bytes */
    uint32_t state;          /* 3 while it runs, then 5 or KIVSIM_DFU_FAILED_STATE */
    char serial[64];         /* the interface it went to */
} KivSimDfuTransfer;

/* While fail is non-zero: TUSBAUDIO_LoadFirmwareImageFromBuffer / TUSBAUDIO_StartDfuDownload
   and TUSBAUDIO_StartDfuUpload / TUSBAUDIO_GetDfuStatus fail. */
KIVSIM_API void kivsim_dfu_fail_load (int fail);
KIVSIM_API void kivsim_dfu_fail_start (int fail);
KIVSIM_API void kivsim_dfu_fail_status (int fail);

/* The download of this segment number runs halfway, then fails;
   KIVSIM_DFU_NO_SEGMENT (the default) for none. */
KIVSIM_API void kivsim_dfu_fail_segment (int32_t segment);

/* TUSBAUDIO_StartDfuDownload refuses this segment number (a later segment's start refused
   after the segments before it were written); KIVSIM_DFU_NO_SEGMENT (the default) for none.
   The start of segment 0 always begins a new download: segments received before it are
   dropped. */
KIVSIM_API void kivsim_dfu_fail_segment_start (int32_t segment);

/* KIVSIM_DFU_REVERT_OK (default), KIVSIM_DFU_REVERT_BUSY or KIVSIM_DFU_REVERT_FAILS. */
KIVSIM_API void kivsim_dfu_set_revert_fault (int fault);

/* Transfer speed in bytes per second (default 65536); 0 ends every transfer at once,
   on the driver's thread, so it can start and end between two status reads. */
KIVSIM_API void kivsim_dfu_set_speed (uint32_t bytesPerSecond);

/* While stalled is non-zero, a running transfer stays in state 3 and its bytes done stop
   rising (a transfer the interface has stopped answering). */
KIVSIM_API void kivsim_dfu_set_stalled (int stalled);

/* While hold is non-zero, TUSBAUDIO_LoadFirmwareImageFromBuffer waits (at most 10 s)
   before it does anything: a large image being copied into the driver.
   kivsim_dfu_loads_waiting gives the number of loads waiting now. */
KIVSIM_API void kivsim_dfu_hold_loads (int hold);
KIVSIM_API uint32_t kivsim_dfu_loads_waiting (void);

/* Time from a reboot's unplug to its plug (default 300 ms); KIVSIM_DFU_NEVER_BACK keeps
   the interface unplugged. */
KIVSIM_API void kivsim_dfu_set_reboot_delay (uint32_t milliseconds);

/* Transfers started, oldest first (the last 256): fills up to capacity entries and
   returns how many there are. */
KIVSIM_API uint32_t kivsim_dfu_log (KivSimDfuTransfer* transfers, uint32_t capacity);
KIVSIM_API void kivsim_dfu_clear_log (void);

/* The checksum the transfer log uses (FNV-1a, 32 bits). */
KIVSIM_API uint32_t kivsim_dfu_checksum (const uint8_t* bytes, uint32_t size);

#ifdef __cplusplus
}
#endif
