/*
 * Uses a file lock to decide which process is the running instance and a Unix socket to carry
 * later starts' arguments to it. claim() takes the lock first, and only then replaces the socket
 * file and starts a Listener thread; release() undoes this in reverse, giving the lock up last.
 * handOver() is the other end: it connects, sends one encoded message and waits for the one-byte
 * answer. The listener serves one connection at a time and passes the arguments to the message
 * thread through a Delivery that it shares with the posted calls.
 */
#include "platform/handover/HandoverChannel.h"

#include "platform/PrivateFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform
{
namespace
{
// One hand-over: magic, argument count, then each argument as length and UTF-8 bytes.
// The running instance answers with one byte: 1 when it has taken the arguments.
constexpr uint32_t magic = 0x4b495648; // "KIVH"
constexpr uint32_t maxArguments = 4096;
constexpr uint32_t maxTotalBytes = 1u << 20;
constexpr int connectionTimeoutMs = 2000;
// Waits are cut into slices this long so that a stop request is noticed within about 50 ms.
constexpr int pollSliceMs = 50;
constexpr char accepted = 1;

void appendWord (juce::MemoryBlock& block, uint32_t word)
{
    block.append (&word, sizeof (word));
}

/** False when the arguments exceed what the running instance accepts. */
bool encode (const juce::StringArray& arguments, juce::MemoryBlock& block)
{
    if ((uint32_t) arguments.size() > maxArguments)
        return false;

    // For "ab" and "c" the message is 8 bytes of header, then 4 + 2 and 4 + 1, 19 in all.
    appendWord (block, magic);
    appendWord (block, (uint32_t) arguments.size());
    size_t total = 0;

    for (auto& argument : arguments)
    {
        const auto utf8 = argument.toStdString();
        total += utf8.size();
        if (total > maxTotalBytes)
            return false;

        appendWord (block, (uint32_t) utf8.size());
        block.append (utf8.data(), utf8.size());
    }

    return true;
}

/** Waits for fd to become ready for events until the deadline or until stop() says so. */
bool waitFor (int fd, short events, juce::uint32 deadline, const std::function<bool()>& stop)
{
    for (;;)
    {
        const auto now = juce::Time::getMillisecondCounter();
        if (now >= deadline || (stop && stop()))
            return false;

        pollfd p { fd, events, 0 };
        const int r = poll (&p, 1, (int) juce::jmin<juce::uint32> (deadline - now, pollSliceMs));
        // A hang-up or error also counts as ready; the send or recv that follows then reports it.
        if (r > 0)
            return (p.revents & (events | POLLHUP | POLLERR)) != 0;
        if (r < 0 && errno != EINTR)
            return false;
    }
}

/** Sends or receives exactly size bytes before the deadline. */
bool transferFully (int fd, char* bytes, size_t size, bool sending, juce::uint32 deadline, const std::function<bool()>& stop)
{
    size_t done = 0;

    while (done < size)
    {
        if (! waitFor (fd, sending ? POLLOUT : POLLIN, deadline, stop))
            return false;

        // MSG_DONTWAIT keeps a call from blocking past the deadline, and MSG_NOSIGNAL turns a
        // closed peer into an error instead of a SIGPIPE that would end the process.
        const auto n = sending ? send (fd, bytes + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT)
                               : recv (fd, bytes + done, size - done, MSG_DONTWAIT);
        if (n == 0 && ! sending)
            return false;
        if (n < 0)
        {
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return false;
        }
        done += (size_t) n;
    }

    return true;
}

bool readFully (int fd, void* buffer, size_t size, juce::uint32 deadline, const std::function<bool()>& stop)
{
    return transferFully (fd, static_cast<char*> (buffer), size, false, deadline, stop);
}

bool writeFully (int fd, const void* buffer, size_t size, juce::uint32 deadline)
{
    return transferFully (fd, const_cast<char*> (static_cast<const char*> (buffer)), size, true, deadline, {});
}

/** Reads one hand-over; false for anything malformed, oversized or too slow. */
bool readArguments (int fd, juce::StringArray& arguments, const std::function<bool()>& stop)
{
    // One deadline covers the whole message, so a peer that sends a byte now and then cannot keep
    // this read going for longer than about 2 seconds.
    const auto deadline = juce::Time::getMillisecondCounter() + connectionTimeoutMs;
    uint32_t header[2];

    if (! readFully (fd, header, sizeof (header), deadline, stop) || header[0] != magic || header[1] > maxArguments)
        return false;

    uint32_t total = 0;
    std::string text;

    for (uint32_t i = 0; i < header[1]; ++i)
    {
        uint32_t length = 0;
        // Subtracting avoids overflow: total stays at or below maxTotalBytes, while total + length
        // could wrap for a length near 2^32.
        if (! readFully (fd, &length, sizeof (length), deadline, stop) || length > maxTotalBytes - total)
            return false;

        total += length;
        text.resize (length);
        if (length > 0 && ! readFully (fd, text.data(), length, deadline, stop))
            return false;

        if (! juce::CharPointer_UTF8::isValidString (text.data(), (int) length))
            return false;

        arguments.add (juce::String::fromUTF8 (text.data(), (int) length));
    }

    return true;
}

bool fillAddress (const juce::File& socketFile, sockaddr_un& address)
{
    const auto path = socketFile.getFullPathName().toStdString();
    std::memset (&address, 0, sizeof (address));
    address.sun_family = AF_UNIX;

    // The path needs room for its closing zero: with Linux's 108-byte sun_path, 107 bytes fit and
    // 108 do not.
    if (path.size() >= sizeof (address.sun_path))
        return false;

    std::memcpy (address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Shared by the listener and the calls it has posted, so that a call which runs after the listener
// has gone finds open false and leaves the receiver alone.
struct Delivery
{
    std::atomic<bool> open { true };
    HandoverChannel::Receiver receiver;
};
} // namespace

//==============================================================================
/** Accepts connections on the socket and posts each hand-over to the message thread. */
class HandoverChannel::Listener : public juce::Thread
{
public:
    Listener (int fd, HandoverChannel::Receiver receiver)
        : juce::Thread ("HandoverChannel"), socketFd (fd), delivery (std::make_shared<Delivery>())
    {
        delivery->receiver = std::move (receiver);
    }

    // Calls already queued are turned off first; the thread must then end before its descriptor is
    // closed, since run() polls it. The longest wait that ignores a stop is the 2000 ms for the
    // answer, well within the 5000 ms allowed.
    ~Listener() override
    {
        delivery->open = false;
        stopThread (5000);
        close (socketFd);
    }

    void run() override
    {
        const auto stop = [this] { return threadShouldExit(); };

        while (! threadShouldExit())
        {
            pollfd p { socketFd, POLLIN, 0 };
            if (poll (&p, 1, pollSliceMs) <= 0)
                continue;

            const int connection = accept4 (socketFd, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0)
                continue;

            juce::StringArray arguments;
            // The user is checked before a byte is read, and the answer goes out only once the
            // arguments are queued. Otherwise the connection closes without one, and handOver() on
            // the other side returns false.
            if (isSameUser (connection) && readArguments (connection, arguments, stop) && post (std::move (arguments)))
                writeFully (connection, &accepted, 1, juce::Time::getMillisecondCounter() + connectionTimeoutMs);

            close (connection);
        }
    }

private:
    static bool isSameUser (int connection)
    {
        ucred credentials {};
        socklen_t size = sizeof (credentials);
        return getsockopt (connection, SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0
               && credentials.uid == geteuid();
    }

    bool post (juce::StringArray arguments)
    {
        return juce::MessageManager::callAsync ([d = delivery, arguments = std::move (arguments)] {
            if (d->open && d->receiver)
                d->receiver (arguments);
        });
    }

    const int socketFd;
    std::shared_ptr<Delivery> delivery;
};

//==============================================================================
HandoverChannel::HandoverChannel (const juce::String& n, const juce::File& f)
    : name (n), folder (f)
{
}

HandoverChannel::~HandoverChannel()
{
    release();
}

juce::File HandoverChannel::getDefaultFolder()
{
    if (auto* runtime = std::getenv ("XDG_RUNTIME_DIR"))
        if (juce::File::isAbsolutePath (runtime) && PrivateFolder::isPrivate (runtime))
            return juce::File (runtime);

    return juce::File ("/tmp/kiv-runtime-" + juce::String ((int) geteuid()));
}

juce::File HandoverChannel::getSocketFile() const
{
    return folder.getChildFile (name + ".socket");
}

juce::File HandoverChannel::getLockFile() const
{
    return folder.getChildFile (name + ".lock");
}

bool HandoverChannel::prepareFolder() const
{
    // Only the last component is made, and privately; a folder made by somebody else fails the check.
    return PrivateFolder::make (folder.getFullPathName().toStdString());
}

HandoverChannel::Claim HandoverChannel::claim (Receiver receiver)
{
    // A second claim keeps the first receiver; the one passed in now is dropped.
    if (lockFd >= 0)
        return Claim::primary;

    if (name.isEmpty() || ! prepareFolder())
        return Claim::unavailable;

    sockaddr_un address;
    if (! fillAddress (getSocketFile(), address))
        return Claim::unavailable;

    // O_CLOEXEC matters for the lock too: a started program that inherited the descriptor would
    // keep the lock held after this process had ended.
    lockFd = open (getLockFile().getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lockFd < 0)
        return Claim::unavailable;

    // The kernel drops the lock when its holder ends, even by a crash, so the file's mere presence
    // means nothing. errno is read before close() can change it.
    if (flock (lockFd, LOCK_EX | LOCK_NB) != 0)
    {
        const bool taken = errno == EWOULDBLOCK;
        close (lockFd);
        lockFd = -1;
        return taken ? Claim::otherInstance : Claim::unavailable;
    }

    // Holding the lock, whatever is at the socket's path was left by an ended instance.
    unlink (address.sun_path);

    const int fd = socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // bind() creates the socket file, and under this mask group and others get no access to it.
    // The mask is process-wide, so it is put back at once.
    const auto oldMask = umask (0077);
    const bool listening = fd >= 0
                           && bind (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0
                           && listen (fd, 16) == 0;
    umask (oldMask);

    if (! listening)
    {
        if (fd >= 0)
            close (fd);
        release();
        return Claim::unavailable;
    }

    listener = std::make_unique<Listener> (fd, std::move (receiver));
    listener->startThread();
    return Claim::primary;
}

// The socket file goes while the lock is still held; once the lock is dropped, a new instance
// could have bound its own socket at that path. The lock file stays, as removing it could let two
// processes lock different files under one name. Calling this again does nothing.
void HandoverChannel::release()
{
    if (listener != nullptr)
    {
        listener.reset();
        unlink (getSocketFile().getFullPathName().toRawUTF8());
    }

    if (lockFd >= 0)
    {
        close (lockFd);
        lockFd = -1;
    }
}

bool HandoverChannel::handOver (const juce::StringArray& arguments, int timeoutMs) const
{
    sockaddr_un address;
    if (! fillAddress (getSocketFile(), address))
        return false;

    juce::MemoryBlock message;
    if (! encode (arguments, message))
        return false;

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
    int fd = -1;

    // The running instance may hold the lock but not listen yet: try again until the deadline.
    for (;;)
    {
        fd = socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return false;

        if (connect (fd, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0)
            break;

        const int error = errno;
        close (fd);
        fd = -1;

        // ENOENT means that the socket file is not there yet, ECONNREFUSED that nothing listens on
        // it. Errors other than these four end the wait at once.
        const bool retry = error == ENOENT || error == ECONNREFUSED || error == EAGAIN || error == EINTR;
        if (! retry || juce::Time::getMillisecondCounter() >= deadline)
            return false;

        juce::Thread::sleep (20);
    }

    // The same deadline covers connecting, sending and the answer; a closed connection or a byte
    // other than 1 counts as not taken.
    char answer = 0;
    const bool taken = writeFully (fd, message.getData(), message.getSize(), deadline)
                       && readFully (fd, &answer, 1, deadline, {})
                       && answer == accepted;
    close (fd);
    return taken;
}
} // namespace platform
