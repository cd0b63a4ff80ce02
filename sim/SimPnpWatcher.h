#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kivsim
{
/** Watches the simulation folder on a thread of its own and signals every
    registered plug event whenever an interface is plugged in or unplugged,
    by this process or any other.

    A plug event is an eventfd; signalling writes a 64-bit 1 to it. */
class SimPnpWatcher
{
public:
    SimPnpWatcher() = default;
    ~SimPnpWatcher();

    SimPnpWatcher (const SimPnpWatcher&) = delete;
    SimPnpWatcher& operator= (const SimPnpWatcher&) = delete;

    /** Adds events (an event already registered is kept once) and makes sure the
        folder is watched. Returns a SimStatus. */
    uint32_t add (const std::vector<int>& events, const std::string& folder);

    /** Forgets every event and stops the thread. */
    void stop();

private:
    void run (int inotifyFd, int wakeFd);
    void signalAll();
    void stopThread (std::unique_lock<std::mutex>&);

    std::mutex lock;
    std::vector<int> events;
    std::string watchedFolder;
    std::thread thread;
    int wakeFd = -1;
};
} // namespace kivsim
