/*
 * Asks Linux for the target of /proc/self/exe and cuts the folder from that path.
 */
#include "platform/ExecutableLocation.h"

#include <unistd.h>

namespace platform
{
std::string ExecutableLocation::file()
{
    char path[4096] = {};
    const auto n = ::readlink ("/proc/self/exe", path, sizeof (path) - 1);
    // readlink adds no terminating zero, so its count sets the length.
    return n > 0 ? std::string (path, (size_t) n) : std::string();
}

std::string ExecutableLocation::folder()
{
    const auto path = file();
    const auto slash = path.find_last_of ('/');
    return slash == std::string::npos ? std::string() : path.substr (0, slash + 1);
}
} // namespace platform
