#pragma once

namespace UacLib
{
/** Status numbers of device-library operations. */
enum Status : int
{
    statusSuccess = 0,
    statusFailure = 2,            // also: a driver entry point is not available
    statusNotOpen = 5,
    statusFileMissing = 10,
    statusFileUnreadable = 11,
    statusDfuStatusUnavailable = 12,
    statusDfuBusy = 13
};
} // namespace UacLib
