// A stand-in application for the launcher's tests: records the arguments it was started
// with, and the file descriptors it inherited, in the folder that KIV_LAUNCHER_PROBE_DIR
// names: "<pid>.fds" (numbers, one a line), then "<pid>.args" (argv[1] onwards, each
// ended by a NUL byte), which appears complete or not at all.

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <unistd.h>

namespace
{
bool writeFile (const std::string& path, const std::string& content)
{
    const auto temporary = path + ".tmp";
    FILE* f = std::fopen (temporary.c_str(), "wb");
    if (f == nullptr)
        return false;

    const bool written = std::fwrite (content.data(), 1, content.size(), f) == content.size();
    return std::fclose (f) == 0 && written && std::rename (temporary.c_str(), path.c_str()) == 0;
}

std::string openDescriptors()
{
    std::string result;
    DIR* d = opendir ("/proc/self/fd");
    if (d == nullptr)
        return result;

    while (auto* entry = readdir (d))
        if (entry->d_name[0] != '.' && std::atoi (entry->d_name) != dirfd (d))
            result += std::string (entry->d_name) + "\n";

    closedir (d);
    return result;
}
} // namespace

int main (int argc, char** argv)
{
    const char* folder = std::getenv ("KIV_LAUNCHER_PROBE_DIR");
    if (folder == nullptr)
        return 2;

    std::string arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append (argv[i]).push_back ('\0');

    const auto base = std::string (folder) + "/" + std::to_string (getpid());
    return writeFile (base + ".fds", openDescriptors()) && writeFile (base + ".args", arguments) ? 0 : 1;
}
