#pragma once

#include <functional>
#include <string>

namespace platform
{
/** Debugger output: one line per call, written to stderr.
    A capture function (tests) receives every line as well. */
class DebugOutput
{
public:
    static void write (const std::string& line);

    using Capture = std::function<void (const std::string&)>;
    /** Installs or, with an empty function, removes the process-wide capture. */
    static void setCapture (Capture capture);
};
} // namespace platform
