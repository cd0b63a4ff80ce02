#pragma once

#include <cstddef>
#include <string>

namespace platform
{
/** Reads a whole file that the user or another program can put in place, never blocking:
    only a regular file is opened (checked before opening, opened without waiting, then
    checked again on the open file), so a FIFO, socket or device of that name is refused
    instead of hanging the reader. Symbolic links are followed to what they name. */
class RegularFileReader
{
public:
    enum class Status
    {
        ok,
        missing,        // nothing of that name (a dangling link included)
        notRegular,     // a folder, FIFO, socket or device
        tooLarge,       // larger than the limit
        unreadable      // exists but cannot be opened or read
    };

    /** Reads at most maxBytes; anything but ok leaves contents empty. */
    static Status read (const std::string& path, size_t maxBytes, std::string& contents);

    /** A short text for a debugger line ("not a regular file", ...). */
    static const char* describe (Status status);
};
} // namespace platform
