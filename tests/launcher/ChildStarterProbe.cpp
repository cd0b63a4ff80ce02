// A caller of ProcessStarter::startChild for its tests: starts argv[1] with the remaining
// arguments as its child, writes the child's process id to stdout as one line, then waits
// until it is killed.

#include "platform/ProcessStarter.h"

#include <cstdio>
#include <unistd.h>

int main (int argc, char** argv)
{
    if (argc < 2)
        return 2;

    const std::vector<std::string> arguments (argv + 2, argv + argc);
    const int child = platform::ProcessStarter::startChild (argv[1], arguments, {});
    if (child <= 0)
        return 1;

    std::printf ("%d\n", child);
    std::fflush (stdout);
    for (;;)
        ::pause();
}
