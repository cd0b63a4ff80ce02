/*
 * Loads a file into a string in bounded steps and reduces each failure to a status that callers
 * can act on or turn into text with describe. The type is tested by name and again on the
 * descriptor, then the size is tested before and during reading.
 */
#include "platform/RegularFileReader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
RegularFileReader::Status RegularFileReader::read (const std::string& path, size_t maxBytes, std::string& contents)
{
    contents.clear();

    struct stat info {};
    // ENOTDIR means that part of the path is not a folder, so nothing of that name can exist.
    if (::stat (path.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Status::missing : Status::unreadable;
    if (! S_ISREG (info.st_mode))
        return Status::notRegular;

    // The name may have been replaced since: O_NONBLOCK keeps a FIFO from blocking the open,
    // and the open file is checked once more.
    const int fd = ::open (path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? Status::missing : Status::unreadable;

    auto result = Status::ok;
    if (::fstat (fd, &info) != 0)
        result = Status::unreadable;
    else if (! S_ISREG (info.st_mode))
        result = Status::notRegular;
    else if ((unsigned long long) info.st_size > (unsigned long long) maxBytes)
        result = Status::tooLarge;

    char buffer[65536];
    while (result == Status::ok)
    {
        const auto n = ::read (fd, buffer, sizeof (buffer));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            result = Status::unreadable;
        else if (n == 0)
            break;
        else if (contents.size() + (size_t) n > maxBytes)
            result = Status::tooLarge;   // it grew while being read
        else
            contents.append (buffer, (size_t) n);
    }

    ::close (fd);
    // Drops what was already read, so a caller that ignores the status sees empty text and not a
    // partial file.
    if (result != Status::ok)
        contents.clear();
    return result;
}

const char* RegularFileReader::describe (Status status)
{
    switch (status)
    {
        case Status::ok:         return "read";
        case Status::missing:    return "missing";
        case Status::notRegular: return "not a regular file";
        case Status::tooLarge:   return "too large";
        case Status::unreadable: return "cannot be read";
    }
    return "cannot be read";
}
} // namespace platform
