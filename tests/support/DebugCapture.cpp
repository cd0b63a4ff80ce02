/*
 * Registers a callback with platform::DebugOutput for the object's lifetime; a mutex guards the
 * collected lines, as writers and test may be on different threads.
 */
#include "tests/support/DebugCapture.h"

#include "platform/DebugOutput.h"

#include <algorithm>

namespace testsupport
{
DebugCapture::DebugCapture()
{
    platform::DebugOutput::setCapture ([this] (const std::string& line) {
        std::lock_guard<std::mutex> guard (lock);
        captured.push_back (line);
    });
}

DebugCapture::~DebugCapture()
{
    // The callback holds this object's address, so it goes before the members do.
    platform::DebugOutput::setCapture ({});
}

std::vector<std::string> DebugCapture::lines() const
{
    std::lock_guard<std::mutex> guard (lock);
    return captured;
}

bool DebugCapture::contains (const std::string& line) const
{
    std::lock_guard<std::mutex> guard (lock);
    return std::find (captured.begin(), captured.end(), line) != captured.end();
}

void DebugCapture::clear()
{
    std::lock_guard<std::mutex> guard (lock);
    captured.clear();
}
} // namespace testsupport
