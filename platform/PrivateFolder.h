#pragma once

#include <string>

namespace platform
{
/** A folder that only this user can change: a real directory (not a link), owned by the
    effective user, writable by nobody else. Files kept in one cannot be swapped or
    redirected by another local user.

    Every folder made here is made with mode 0700, whatever the umask. */
class PrivateFolder
{
public:
    /** The answer of a check: empty when every folder passed, else the first folder
        refused and why ("a link", "owned by another user", "writable by others (mode 0777)"...). */
    struct Refusal
    {
        std::string folder;
        std::string reason;

        bool refused() const noexcept { return ! folder.empty() || ! reason.empty(); }
        explicit operator bool() const noexcept { return refused(); }
    };

    /** Whether the folder at the path is private. A link is never private, whatever it
        leads to. */
    static bool isPrivate (const std::string& path);

    /** Makes the folder when it does not exist; its parent must. True when the folder is
        private afterwards: one made by somebody else, or a link, fails. */
    static bool make (const std::string& path);

    /** Makes the base when it is missing (with any missing parents), then each missing
        folder of the chain below it in turn, and checks each. The base may be a link; the
        folder it leads to must be owned by the user, writable by nobody outside its
        group, and writable by its group only when that is the user's own private group
        (see isUsersPrivateGroup). The folders below must be private. */
    static Refusal makeChain (const std::string& base, const std::string& relativePath);

    /** Whether the group is the user's own: the user's primary group, named as the user,
        with no members listed. */
    static bool isUsersPrivateGroup (unsigned int groupId);
};
} // namespace platform
