#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace platform
{
/** The single-instance hand-over of one program for one user.

    The first process to claim the channel holds its instance lock for as long as the
    channel exists and listens on a local socket beside it; a later start finds the lock
    taken and hands its argument array over, which the running process receives on its
    message thread, each argument unchanged.

    Lock and socket live in a private folder of the user's: $XDG_RUNTIME_DIR, else
    /tmp/kiv-runtime-<uid>. A folder that other users could write to is refused, and so
    is a connection from another user. */
class HandoverChannel
{
public:
    using Receiver = std::function<void (const juce::StringArray& arguments)>;

    enum class Claim
    {
        primary,        // this process is the running instance and receives hand-overs
        otherInstance,  // another process holds the channel: hand the arguments over to it
        unavailable     // the folder, the lock or the socket could not be set up
    };

    /** name: the program's file-system-safe name, e.g. "tessmar-app-launcher". */
    explicit HandoverChannel (const juce::String& name, const juce::File& folder = getDefaultFolder());
    ~HandoverChannel();

    /** Takes the instance lock and starts listening; every hand-over that arrives later is
        passed to the receiver on the message thread while this object exists. */
    Claim claim (Receiver receiver);

    /** Sends the arguments to the running instance; true once it has taken them. Waits at
        most timeoutMs, also for an instance that holds the lock but is not listening yet. */
    bool handOver (const juce::StringArray& arguments, int timeoutMs = 5000) const;

    juce::File getSocketFile() const;
    juce::File getLockFile() const;

    static juce::File getDefaultFolder();

private:
    class Listener;

    bool prepareFolder() const;
    void release();

    juce::String name;
    juce::File folder;
    int lockFd = -1;
    std::unique_ptr<Listener> listener;

    JUCE_DECLARE_NON_COPYABLE (HandoverChannel)
};
} // namespace platform
