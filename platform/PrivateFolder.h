#pragma once

#include <string>

namespace platform
{
/** A folder that only this user can change: a real directory (not a link), owned by the
    effective user, writable by nobody else. Files kept in one cannot be swapped or
    redirected by another local user. */
class PrivateFolder
{
public:
    /** Whether the folder at the path is private. A link is never private, whatever it
        leads to. */
    static bool isPrivate (const std::string& path);

    /** Makes the folder (mode 0700) when it does not exist; its parent must. True when the
        folder is private afterwards: one made by somebody else, or a link, fails. */
    static bool make (const std::string& path);

    /** Makes each folder of the chain below the base that is missing, in turn, and checks
        each: true when all of them are private. The base itself must be an existing
        directory owned by the user and writable by nobody else (it may be a link). */
    static bool makeChain (const std::string& base, const std::string& relativePath);
};
} // namespace platform
