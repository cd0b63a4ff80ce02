/*
 * Turns changes of record files in the folder into signals on registered eventfds. add() registers
 * events and starts one thread, which sleeps in poll on two descriptors: the inotify watch and a
 * wake eventfd that tells it to end. One mutex guards the event list and the thread's state, and
 * the thread takes it to signal, so it must be released while the thread is joined.
 */
#include "sim/SimPnpWatcher.h"

#include "sim/SimPlugStore.h"
#include "sim/SimStatus.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace kivsim
{
SimPnpWatcher::~SimPnpWatcher()
{
    stop();
}

uint32_t SimPnpWatcher::add (const std::vector<int>& newEvents, const std::string& folder)
{
    std::unique_lock<std::mutex> l (lock);

    for (int fd : newEvents)
        if (std::find (events.begin(), events.end(), fd) == events.end())
            events.push_back (fd);

    if (thread.joinable() && watchedFolder == folder)
        return SimStatus::success;

    // Reached with a running thread only when the folder has changed; the registered events carry
    // over to the new watch.
    stopThread (l);

    const int inotifyFd = ::inotify_init1 (IN_CLOEXEC | IN_NONBLOCK);
    if (inotifyFd < 0)
        return SimStatus::folderUnavailable;

    if (::inotify_add_watch (inotifyFd, folder.c_str(), IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE | IN_CREATE) < 0)
    {
        ::close (inotifyFd);
        return SimStatus::folderUnavailable;
    }

    wakeFd = ::eventfd (0, EFD_CLOEXEC);
    if (wakeFd < 0)
    {
        ::close (inotifyFd);
        return SimStatus::folderUnavailable;
    }

    watchedFolder = folder;
    // The thread owns inotifyFd and closes it on exit. Both descriptors are passed by value, so
    // run() reads no shared member without the lock.
    thread = std::thread ([this, inotifyFd, wake = wakeFd] { run (inotifyFd, wake); });
    return SimStatus::success;
}

void SimPnpWatcher::stopThread (std::unique_lock<std::mutex>& l)
{
    if (! thread.joinable())
        return;

    const uint64_t one = 1;
    [[maybe_unused]] auto written = ::write (wakeFd, &one, sizeof (one));

    // Moved out before unlocking, so that another caller finds no joinable thread and does not
    // join it twice.
    auto t = std::move (thread);
    l.unlock(); // the thread takes the lock to signal
    t.join();
    l.lock();

    ::close (wakeFd);
    wakeFd = -1;
    watchedFolder.clear();
}

void SimPnpWatcher::stop()
{
    std::unique_lock<std::mutex> l (lock);
    // Cleared first, so a last signalAll() during the join has nothing to write to.
    events.clear();
    stopThread (l);
}

void SimPnpWatcher::run (int inotifyFd, int wake)
{
    alignas (inotify_event) char buffer[4096];

    for (;;)
    {
        pollfd fds[] = { { inotifyFd, POLLIN, 0 }, { wake, POLLIN, 0 } };
        if (::poll (fds, 2, -1) < 0)
        {
            if (errno == EINTR)
                continue;
            break;
        }

        if (fds[1].revents != 0)
            break;

        bool changed = false;
        // The descriptor is non-blocking, so this drains all waiting changes and a burst leads to
        // one signal.
        for (;;)
        {
            const auto n = ::read (inotifyFd, buffer, sizeof (buffer));
            if (n <= 0)
                break;

            for (ssize_t at = 0; at + (ssize_t) sizeof (inotify_event) <= n;)
            {
                const auto* e = reinterpret_cast<const inotify_event*> (buffer + at);
                // An overflow means that events were lost, so it counts as a change.
                if ((e->mask & IN_Q_OVERFLOW) != 0 || (e->len > 0 && SimPlugStore::isRecordFileName (e->name)))
                    changed = true;
                // Each event is followed by a name of e->len bytes, padding included.
                at += (ssize_t) (sizeof (inotify_event) + e->len);
            }
        }

        if (changed)
            signalAll();
    }

    ::close (inotifyFd);
}

void SimPnpWatcher::signalAll()
{
    std::lock_guard<std::mutex> l (lock);
    const uint64_t one = 1;

    for (int fd : events)
        [[maybe_unused]] auto written = ::write (fd, &one, sizeof (one));
}
} // namespace kivsim
