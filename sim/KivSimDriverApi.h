#pragma once

// Declarations of the driver's entry points for code that links the simulated driver
// library directly (its own tests and kiv-sim) instead of resolving them at run time.

#include "device/TUsbAudioApi.h"

#define KIVSIM_DECLARE_ENTRY_POINT(name, ret, params) extern "C" __attribute__ ((visibility ("default"))) ret name params;
TUSBAUDIO_ENTRY_POINTS (KIVSIM_DECLARE_ENTRY_POINT)
#undef KIVSIM_DECLARE_ENTRY_POINT
