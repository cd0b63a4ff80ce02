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

/* Unplugs every interface; returns how many. */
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

/* Clears every fault and version answer set above (the plugged set stays). */
KIVSIM_API void kivsim_reset_hooks (void);

/* Class requests that reached the interface with this serial number, oldest first:
   fills up to capacity entries and returns how many there are. */
KIVSIM_API uint32_t kivsim_request_log (const char* serial, KivSimRequest* requests, uint32_t capacity);
KIVSIM_API void kivsim_clear_request_log (const char* serial);

#ifdef __cplusplus
}
#endif
