#pragma once

#include <atomic>
#include <string>
#include <thread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport
{
/** A FIFO that no reader should ever open. While it lives, a thread looks for a reader
    blocked in opening it (the writing end then opens at once), counts it and sets it free
    with an empty stream, so code that opens it fails the test instead of hanging it. */
class BlockingFifo
{
public:
    explicit BlockingFifo (std::string fifoPath) : path (std::move (fifoPath))
    {
        created = ::mkfifo (path.c_str(), 0600) == 0;
        watcher = std::thread ([this] {
            while (! stopping)
            {
                const int fd = ::open (path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0)
                {
                    ++readers;
                    ::close (fd);
                }
                ::usleep (20 * 1000);
            }
        });
    }

    ~BlockingFifo()
    {
        stopping = true;
        watcher.join();
    }

    bool wasCreated() const noexcept { return created; }

    /** The readers that opened it so far. */
    int openedBy() const noexcept { return readers; }

private:
    std::string path;
    bool created = false;
    std::atomic<bool> stopping { false };
    std::atomic<int> readers { 0 };
    std::thread watcher;
};
} // namespace testsupport
