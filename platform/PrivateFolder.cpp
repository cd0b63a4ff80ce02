#include "platform/PrivateFolder.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
bool ownedAndClosed (const struct stat& info)
{
    return S_ISDIR (info.st_mode) && info.st_uid == geteuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}
} // namespace

bool PrivateFolder::isPrivate (const std::string& path)
{
    struct stat info {};
    return ! path.empty() && lstat (path.c_str(), &info) == 0 && ownedAndClosed (info);
}

bool PrivateFolder::make (const std::string& path)
{
    if (path.empty() || (mkdir (path.c_str(), 0700) != 0 && errno != EEXIST))
        return false;

    return isPrivate (path);
}

bool PrivateFolder::makeChain (const std::string& base, const std::string& relativePath)
{
    struct stat info {};
    if (base.empty() || stat (base.c_str(), &info) != 0 || ! ownedAndClosed (info))
        return false;

    std::string path = base;
    while (! path.empty() && path.back() == '/')
        path.pop_back();

    size_t start = 0;
    while (start < relativePath.size())
    {
        auto end = relativePath.find ('/', start);
        if (end == std::string::npos)
            end = relativePath.size();

        const auto part = relativePath.substr (start, end - start);
        start = end + 1;

        if (part.empty())
            continue;
        if (part == "." || part == "..")
            return false;

        path += "/" + part;
        if (! make (path))
            return false;
    }

    return true;
}
} // namespace platform
