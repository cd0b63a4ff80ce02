/*
 * Sends each line to stderr and then to an optional capture kept, with its mutex, in
 * function-local statics.
 */
#include "platform/DebugOutput.h"

#include <cstdio>
#include <mutex>

namespace platform
{
namespace
{
std::mutex& captureLock()
{
    static std::mutex lock;
    return lock;
}

DebugOutput::Capture& currentCapture()
{
    static DebugOutput::Capture capture;
    return capture;
}
} // namespace

void DebugOutput::write (const std::string& line)
{
    std::fprintf (stderr, "%s\n", line.c_str());
    std::fflush (stderr);

    std::lock_guard<std::mutex> guard (captureLock());
    // The capture runs under the lock, so it must not call write or setCapture itself.
    if (currentCapture())
        currentCapture() (line);
}

void DebugOutput::setCapture (Capture capture)
{
    std::lock_guard<std::mutex> guard (captureLock());
    currentCapture() = std::move (capture);
}
} // namespace platform
