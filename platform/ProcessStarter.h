#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform
{
/** Starts programs without a shell: the path is executed directly and every argument
    reaches the program as one element of its argument array, unchanged.

    The started program is detached: it runs in a session of its own, inherits no file
    descriptor but the standard three, and never becomes a zombie of the caller (an
    intermediate child is reaped at once, so the program is adopted by init). */
class ProcessStarter
{
public:
    /** Starts the program at path with the arguments (its argv[1] onwards). True when the
        program was executed; false when it could not be (missing, not executable, no
        resources), with the reason in error when it is given. */
    static bool start (const std::string& path, const std::vector<std::string>& arguments, int* error = nullptr);

    /** Starts the program as a child of this process that inherits, besides the standard
        three, only the descriptors in keep (at the same numbers). The child does not outlive
        the calling thread: when it ends (with its process, killed or crashed), the child is
        killed, so call this from a thread that lives as long as the process. Returns the
        child's process id, which the caller must reap; -1 when the program could not be
        executed, with the reason in error when it is given. Recorders are not asked. */
    static int startChild (const std::string& path, const std::vector<std::string>& arguments,
                           const std::vector<int>& keep, int* error = nullptr);

    /** A recorder (tests) receives every start request instead of a real start; its
        answer becomes the result of start. An empty function restores real starts. */
    using Recorder = std::function<bool (const std::string& path, const std::vector<std::string>& arguments)>;
    static void setRecorder (Recorder recorder);
};
} // namespace platform
