/*
 * Creates a chain of folders below a base and accepts each only if it belongs to the user and its
 * write bits shut out others. makeChain first has makeBase create what is missing of the base,
 * checks the base, then makes and checks each part of the relative path before going one deeper.
 * problemOf judges a stat result and returns the reason for a refusal; an empty Refusal means
 * success. Failures of makeOwnFolder are told apart through errno, where EEXIST leads on to the
 * check instead of a refusal.
 */
#include "platform/PrivateFolder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform
{
namespace
{
std::string withMode (const char* what, const struct stat& info)
{
    char mode[16];
    std::snprintf (mode, sizeof (mode), "%04o", (unsigned) (info.st_mode & 07777));
    return std::string (what) + " (mode " + mode + ")";
}

std::string errorText (const char* what, int error)
{
    return std::string (what) + ": " + std::strerror (error);
}

/** Why a folder is not fit: a folder of the chain (not followed when a link) must be private;
    the base (a link followed) may also be writable by the user's own private group. Empty
    when it is fit. */
std::string problemOf (const struct stat& info, bool isBase)
{
    if (! isBase && S_ISLNK (info.st_mode))
        return "a link";
    if (! S_ISDIR (info.st_mode))
        return "not a folder";
    if (info.st_uid != geteuid())
        return "owned by another user";
    if ((info.st_mode & S_IWOTH) != 0)
        return withMode ("writable by others", info);
    // Only write bits count, so 0755 passes anywhere; 0775 passes for the base alone, and then
    // only with the user's private group.
    if ((info.st_mode & S_IWGRP) == 0)
        return {};
    if (! isBase)
        return withMode ("writable by its group", info);
    if (! PrivateFolder::isUsersPrivateGroup ((unsigned int) info.st_gid))
        return withMode ("writable by a group shared with other users", info);
    return {};
}

/** mkdir with mode 0700 whatever the umask. False (errno set) when nothing was made here. */
bool makeOwnFolder (const std::string& path)
{
    if (mkdir (path.c_str(), 0700) != 0)
        return false;

    // The umask may have taken bits away; the mode is set on the folder just made, never
    // on whatever the name might lead to meanwhile.
    const int fd = open (path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;

    const bool changed = fchmod (fd, 0700) == 0;
    // Saved before close, which may change errno; callers read it when this returns false.
    const int error = errno;
    close (fd);
    errno = changed ? 0 : error;
    return changed;
}

std::string parentOf (const std::string& path)
{
    const auto slash = path.find_last_of ('/');
    if (slash == std::string::npos)
        return {};
    return slash == 0 ? std::string ("/") : path.substr (0, slash);
}

/** Makes the base and the missing folders above it, outermost first. */
PrivateFolder::Refusal makeBase (const std::string& base)
{
    std::vector<std::string> missing;
    struct stat info {};
    // Climbs until something exists. With only "/home/u" there, base "/home/u/a/b" collects
    // "/home/u/a/b" and then "/home/u/a", which the second loop makes in reverse.
    for (auto path = base; ! path.empty() && path != "/"; path = parentOf (path))
    {
        if (stat (path.c_str(), &info) == 0)
            break;
        if (errno != ENOENT)
            return { path, errorText ("cannot be read", errno) };
        // stat reports ENOENT for a dangling link too; lstat sees the link itself, which mkdir
        // would not replace.
        if (lstat (path.c_str(), &info) == 0)
            return { path, "a link that leads nowhere" };
        missing.push_back (path);
    }

    // EEXIST means the folder appeared since the scan; makeChain still checks the base itself.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (! makeOwnFolder (*it) && errno != EEXIST)
            return { *it, errorText ("cannot be made", errno) };

    return {};
}

bool groupNamedAsUserWithoutMembers (unsigned int groupId, const std::string& userName)
{
    std::vector<char> buffer (16384);
    struct group entry {};
    struct group* found = nullptr;

    int error;
    // ERANGE means the entry did not fit; the buffer doubles from 16 KiB up to 16 MiB, after which
    // the lookup counts as failed and the group as shared.
    while ((error = getgrgid_r ((gid_t) groupId, &entry, buffer.data(), buffer.size(), &found)) == ERANGE && buffer.size() < (1u << 24))
        buffer.resize (buffer.size() * 2);

    return error == 0 && found != nullptr && userName == found->gr_name
           && (found->gr_mem == nullptr || found->gr_mem[0] == nullptr);
}
} // namespace

bool PrivateFolder::isUsersPrivateGroup (unsigned int groupId)
{
    std::vector<char> buffer (16384);
    struct passwd entry {};
    struct passwd* found = nullptr;

    int error;
    while ((error = getpwuid_r (geteuid(), &entry, buffer.data(), buffer.size(), &found)) == ERANGE && buffer.size() < (1u << 24))
        buffer.resize (buffer.size() * 2);

    // Private means the group is the user's primary one, bears the user's name and lists no
    // members; a failed lookup gives false.
    return error == 0 && found != nullptr && found->pw_gid == (gid_t) groupId
           && groupNamedAsUserWithoutMembers (groupId, found->pw_name);
}

bool PrivateFolder::isPrivate (const std::string& path)
{
    struct stat info {};
    return ! path.empty() && lstat (path.c_str(), &info) == 0 && problemOf (info, false).empty();
}

bool PrivateFolder::make (const std::string& path)
{
    if (path.empty() || (! makeOwnFolder (path) && errno != EEXIST))
        return false;

    // A folder that already existed is judged as it stands; its mode is not changed.
    return isPrivate (path);
}

PrivateFolder::Refusal PrivateFolder::makeChain (const std::string& baseText, const std::string& relativePath)
{
    if (baseText.empty())
        return { {}, "no base folder" };

    auto base = baseText;
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();

    if (auto refusal = makeBase (base))
        return refusal;

    struct stat info {};
    if (stat (base.c_str(), &info) != 0)
        return { base, errorText ("cannot be read", errno) };
    if (auto problem = problemOf (info, true); ! problem.empty())
        return { base, problem };

    // Emptied for the root so that the first part gives "/name", not "//name".
    auto path = base == "/" ? std::string() : base;
    size_t start = 0;
    while (start < relativePath.size())
    {
        auto end = relativePath.find ('/', start);
        if (end == std::string::npos)
            end = relativePath.size();

        const auto part = relativePath.substr (start, end - start);
        // Steps over the slash; "a//b/" yields "a", an empty part that is skipped, and "b".
        start = end + 1;

        if (part.empty())
            continue;

        path += "/" + part;
        if (part == "." || part == "..")
            return { path, "not a plain folder name" };

        if (! makeOwnFolder (path) && errno != EEXIST)
            return { path, errorText ("cannot be made", errno) };
        // lstat, so a link lying under this name is seen as a link and refused, and nothing is
        // made beyond it.
        if (lstat (path.c_str(), &info) != 0)
            return { path, errorText ("cannot be read", errno) };
        if (auto problem = problemOf (info, false); ! problem.empty())
            return { path, problem };
    }

    return {};
}
} // namespace platform
