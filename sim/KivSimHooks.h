#pragma once

/* Test hooks of the simulated USB audio driver (libkivusbaudioapi.so).

   The plugged-in set lives in the simulation folder (KIV_SIM_DIR, default
   ${XDG_RUNTIME_DIR:-/tmp}/kiv-sim-<uid>) and is shared by every process that
   uses the same folder: kivsim_plug in one process is seen by the driver in
   all of them. Everything else here (faults, request logs, API version answers)
   belongs to the calling process only.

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

/* KIVSIM_DFU_REVERT_OK (default), KIVSIM_DFU_REVERT_BUSY or KIVSIM_DFU_REVERT_FAILS. */
KIVSIM_API void kivsim_dfu_set_revert_fault (int fault);

/* Transfer speed in bytes per second (default 65536); 0 ends every transfer at once,
   on the driver's thread, so it can start and end between two status reads. */
KIVSIM_API void kivsim_dfu_set_speed (uint32_t bytesPerSecond);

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
