/*
 * Wraps a non-blocking eventfd whose counter holds pending signals: signal adds one, wait polls
 * and then reads it back to zero. After close, or if creation failed, fd is -1 and signal does
 * nothing.
 */
#include "platform/PlugEvent.h"

#include <cerrno>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform
{
PlugEvent::PlugEvent()
    : fd (::eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

PlugEvent::~PlugEvent()
{
    close();
}

void PlugEvent::signal()
{
    if (fd < 0)
        return;

    const uint64_t one = 1;
    [[maybe_unused]] auto written = ::write (fd, &one, sizeof (one));
}

bool PlugEvent::wait (int timeoutMs)
{
    if (fd < 0)
    {
        // Without a descriptor the timeout is still slept, so a caller looping on wait does not
        // spin.
        if (timeoutMs > 0)
            ::usleep ((useconds_t) timeoutMs * 1000);
        return false;
    }

    pollfd p { fd, POLLIN, 0 };
    int ready;
    do
        ready = ::poll (&p, 1, timeoutMs);
    while (ready < 0 && errno == EINTR);

    if (ready <= 0)
        return false;

    uint64_t count = 0;
    // Several signals before one wait collapse into a single true.
    return ::read (fd, &count, sizeof (count)) == (ssize_t) sizeof (count) && count > 0;
}

void* PlugEvent::getNativeHandle() const noexcept
{
    return reinterpret_cast<void*> (static_cast<intptr_t> (fd));
}

void PlugEvent::close()
{
    if (fd >= 0)
        ::close (fd);
    fd = -1;
}
} // namespace platform
