#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace kivsim
{
/** The kiv-sim command line: plugs simulated interfaces in and out of the shared
    simulation folder and lists them. Each command is one row of the command table. */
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

    int usageError (const std::string& message);
    int failed (const std::string& message);
    void printUsage (std::ostream&) const;

    std::ostream& out;
    std::ostream& err;
};
} // namespace kivsim
