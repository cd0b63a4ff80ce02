#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace testsupport
{
/** Collects the debugger-output lines written while it exists. */
class DebugCapture
{
public:
    DebugCapture();
    ~DebugCapture();

    std::vector<std::string> lines() const;
    bool contains (const std::string& line) const;
    void clear();

private:
    mutable std::mutex lock;
    std::vector<std::string> captured;
};
} // namespace testsupport
