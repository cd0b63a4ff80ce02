#pragma once

#include "sim/KivSimHooks.h"

#include <ostream>
#include <string>
#include <vector>

namespace kivsim
{
/** The kiv-sim command line: plugs simulated interfaces in and out of the shared
    simulation folder and lists them, and acts on a plugged interface the way its
    front panel and its inputs do (controls, clocks, meters) or makes it fail. Each
    command is one row of the command table. */
class KivSimTool
{
public:
    KivSimTool (std::ostream& out, std::ostream& err);

    /** Runs one command line (without the program name); returns the exit status:
        0 success, 1 the command failed, 2 the command line is wrong. */
    int run (const std::vector<std::string>& args);

    static constexpr int exitFailed = 1;
    static constexpr int exitUsage = 2;

private:
    using Arguments = std::vector<std::string>;

    struct Command
    {
        const char* name;
        const char* synopsis;
        const char* description;
        int (KivSimTool::*handler) (const Arguments&);
    };

    static const std::vector<Command>& commands();

    int plug (const Arguments&);
    int unplug (const Arguments&);
    int list (const Arguments&);
    int help (const Arguments&);
    int controls (const Arguments&);
    int get (const Arguments&);
    int set (const Arguments&);
    int clock (const Arguments&);
    int level (const Arguments&);
    int clip (const Arguments&);
    int moving (const Arguments&);
    int fail (const Arguments&);
    int failCall (const Arguments&);
    int bufferSizes (const Arguments&);
    int latency (const Arguments&);

    int setMeter (const Arguments&, bool clipFlags);

    /** The control that args (serial, entity, selector, channel[, ...]) address: 0, or
        the exit status after saying what is wrong. */
    int addressedControl (const Arguments&, size_t count, const char* usage, KivSimControlInfo& control, uint8_t& channel);

    int usageError (const std::string& message);
    int failed (const std::string& message);
    void printUsage (std::ostream&) const;

    std::ostream& out;
    std::ostream& err;
};
} // namespace kivsim
