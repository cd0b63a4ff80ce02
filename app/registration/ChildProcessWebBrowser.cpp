#include "app/registration/ChildProcessWebBrowser.h"

#include "app/registration/EngineText.h"
#include "platform/DebugOutput.h"
#include "platform/GuardedJson.h"
#include "platform/NumberText.h"
#include "platform/ProcessStarter.h"
#include "platform/StrictUtf8.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <functional>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
/** A longer message than any page address can make: the stream is taken as broken. */
constexpr size_t maxMessageBytes = 16 * 1024 * 1024;
constexpr int maxMessageDepth = 32;
constexpr int maxNumberLength = 64;

/** True when the engine's decision id is a whole number other than 0, however it was sent;
    the id goes back to the engine as it came. */
bool isDecisionId (const juce::var& id)
{
    if (id.isString())
        return platform::NumberText::toInt64 (id.toString()).value_or (0) != 0;
    if (id.isDouble())
        return std::abs ((double) id) >= 1.0; // finite: the parse refuses anything else
    return static_cast<juce::int64> (id) != 0;
}

void closeDescriptor (int& fd)
{
    if (fd >= 0)
        ::close (fd);
    fd = -1;
}

/** Embedded views that let go of their child's window. The framework's embedding answers the
    child window's changes with queued messages that point at it, so a view is deleted by a
    message queued after all of those; when the message loop ends first, shutdown deletes it. */
class RetiredViews : public juce::DeletedAtShutdown
{
public:
    static void retire (std::unique_ptr<juce::XEmbedComponent> view)
    {
        // Once it has let go of the child's window, no new message points at it.
        view->removeClient();
        view->setVisible (false);
        if (auto* parent = view->getParentComponent())
            parent->removeChildComponent (view.get());

        auto* retired = view.get();
        instance().views.add (view.release());
        juce::MessageManager::callAsync ([retired] {
            if (current != nullptr)
                current->views.removeObject (retired);
        });
    }

    ~RetiredViews() override { current = nullptr; }

private:
    static RetiredViews& instance()
    {
        if (current == nullptr)
            current = new RetiredViews();
        return *current;
    }

    juce::OwnedArray<juce::XEmbedComponent> views;
    static inline RetiredViews* current = nullptr;
};

/** Whether the child ended (and has been reaped) within the time. */
bool reapWithin (int pid, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
    for (;;)
    {
        const auto result = ::waitpid (pid, nullptr, WNOHANG);
        // ECHILD: someone else reaped it; it is gone either way.
        if (result == pid || (result < 0 && errno != EINTR))
            return true;
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        juce::Thread::sleep (5);
    }
}
} // namespace

//==============================================================================
/** Splits the bytes from the child into messages. */
class ChildProcessWebBrowser::FrameReader
{
public:
    void append (const char* data, size_t size) { pending.append (data, size); }

    /** The next complete message, if there is one; sets broken on a length that no message has. */
    bool next (juce::String& command, juce::var& params)
    {
        for (;;)
        {
            size_t length = 0;
            if (pending.getSize() < sizeof (length))
                return false;

            pending.copyTo (&length, 0, sizeof (length));
            if (length > maxMessageBytes)
            {
                broken = true;
                return false;
            }
            if (pending.getSize() < sizeof (length) + length)
                return false;

            // The length counts bytes; text that is no UTF-8 is no message.
            const auto* text = static_cast<const char*> (pending.getData()) + sizeof (length);
            const auto json = platform::StrictUtf8::isValid (text, length) ? juce::String::fromUTF8 (text, (int) length) : juce::String();
            pending.removeSection (0, sizeof (length) + length);

            // The framework's parser overflows on an overlong number literal: measured first.
            juce::var object;
            if (platform::GuardedJson::parse (json, { maxMessageBytes, maxMessageDepth, maxNumberLength }, object).failed()
                || object.isVoid())
                continue;

            command = object.getProperty ("cmd", {}).toString();
            params = object.getProperty ("params", {});
            return true;
        }
    }

    bool broken = false;

private:
    juce::MemoryBlock pending;
};

//==============================================================================
ChildProcessWebBrowser::ChildProcessWebBrowser()
    : ChildProcessWebBrowser (Timing())
{
}

ChildProcessWebBrowser::ChildProcessWebBrowser (Timing t)
    : timing (t), self (std::make_shared<ChildProcessWebBrowser*> (this))
{
    setOpaque (true);
    if (! start())
        platform::DebugOutput::write ("The web browser's engine did not start");
}

ChildProcessWebBrowser::~ChildProcessWebBrowser()
{
    close();
}

bool ChildProcessWebBrowser::start()
{
    // One socket pair each way: the host sets its reading end non-blocking and its writing
    // end blocking, which one socket shared by both directions would not allow. Sockets, not
    // pipes, so that a write to a child that has gone fails instead of raising SIGPIPE.
    int down[2] = { -1, -1 }, up[2] = { -1, -1 };
    if (::socketpair (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, down) != 0)
        return false;
    if (::socketpair (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, up) != 0)
    {
        closeDescriptor (down[0]);
        closeDescriptor (down[1]);
        return false;
    }

    // Forked here, on the message thread: the child is killed when that thread ends.
    const auto program = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString();
    const std::vector<std::string> arguments { "--juce-gtkwebkitfork-child", std::to_string (down[1]), std::to_string (up[1]) };
    const auto pid = platform::ProcessStarter::startChild (program, arguments, { down[1], up[1] });

    closeDescriptor (down[1]);
    closeDescriptor (up[1]);
    toChild = down[0];
    fromChild = up[0];

    if (pid > 0)
        child = pid;

    if (pid <= 0 || ::pipe2 (stopPipe, O_CLOEXEC) != 0)
    {
        endChild();
        closeDescriptor (toChild);
        closeDescriptor (fromChild);
        return false;
    }

    // The engine's view is awaited on the reader thread; the page stays blank until then.
    ::fcntl (fromChild, F_SETFL, ::fcntl (fromChild, F_GETFL) | O_NONBLOCK);
    reader = std::thread (readMessages, Engine { pid, fromChild, stopPipe[0], timing.startMs },
                          std::weak_ptr<ChildProcessWebBrowser*> (self));
    return true;
}

void ChildProcessWebBrowser::embed (unsigned long windowId)
{
    viewReported = true;
    view = std::make_unique<juce::XEmbedComponent> (windowId);
    addAndMakeVisible (view.get());
    resized();
}

void ChildProcessWebBrowser::engineDidNotStart()
{
    platform::DebugOutput::write ("The web browser's engine did not start");
    close();
}

namespace
{
/** Runs the call on the message thread, provided the browser still exists then. */
void callOnBrowser (std::weak_ptr<ChildProcessWebBrowser*> token, std::function<void (ChildProcessWebBrowser&)> call)
{
    // Handed over without waiting: the message thread may never get to it.
    juce::MessageManager::callAsync ([token = std::move (token), call = std::move (call)]
    {
        if (auto alive = token.lock(); alive != nullptr && *alive != nullptr)
            call (**alive);
    });
}
} // namespace

std::optional<unsigned long> ChildProcessWebBrowser::readView (const Engine& engine)
{
    unsigned long windowId = 0;
    size_t got = 0;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, engine.startMs);
    while (got < sizeof (windowId))
    {
        const auto now = juce::Time::getMillisecondCounter();
        if (now >= end)
            return 0;

        pollfd fds[] = { { engine.output, POLLIN, 0 }, { engine.stop, POLLIN, 0 } };
        const auto ready = ::poll (fds, 2, (int) (end - now));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0)
            return 0;
        if (fds[1].revents != 0)
            return std::nullopt;

        const auto n = ::read (engine.output, reinterpret_cast<char*> (&windowId) + got, sizeof (windowId) - got);
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0)
            return 0;
        got += (size_t) n;
    }
    return windowId;
}

void ChildProcessWebBrowser::readMessages (Engine engine, std::weak_ptr<ChildProcessWebBrowser*> token)
{
    const auto windowId = readView (engine);
    if (! windowId.has_value())
        return;

    if (*windowId == 0)
    {
        // Not reaped yet (only the message thread reaps, after joining this thread), so the
        // process id is still the engine's.
        ::kill (engine.pid, SIGKILL);
        callOnBrowser (token, [] (ChildProcessWebBrowser& browser) { browser.engineDidNotStart(); });
        return;
    }

    callOnBrowser (token, [id = *windowId] (ChildProcessWebBrowser& browser) { browser.embed (id); });

    FrameReader frames;
    char buffer[4096];
    const int fd = engine.output, stopFd = engine.stop;

    for (;;)
    {
        pollfd fds[] = { { fd, POLLIN, 0 }, { stopFd, POLLIN, 0 } };
        const auto ready = ::poll (fds, 2, -1);
        if (ready < 0)
        {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents != 0)
            return;

        const auto n = ::read (fd, buffer, sizeof (buffer));
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (n <= 0)
            return;   // the child has gone

        frames.append (buffer, (size_t) n);

        juce::String command;
        juce::var params;
        while (frames.next (command, params))
        {
            callOnBrowser (token, [command, params] (ChildProcessWebBrowser& browser) { browser.handle (command, params); });
        }

        if (frames.broken)
            return;
    }
}

void ChildProcessWebBrowser::close()
{
    if (self != nullptr)
        *self = nullptr;

    if (reader.joinable())
    {
        const char stop = 0;
        [[maybe_unused]] auto written = ::write (stopPipe[1], &stop, 1);
        reader.join();
    }

    if (view != nullptr)
        RetiredViews::retire (std::move (view));
    endChild();

    closeDescriptor (toChild);
    closeDescriptor (fromChild);
    closeDescriptor (stopPipe[0]);
    closeDescriptor (stopPipe[1]);
}

void ChildProcessWebBrowser::endChild()
{
    if (child <= 0)
        return;

    // The child's reader would spin on the end of its input, so its input stays open until
    // it has been reaped. An engine whose view has not come does not read its input yet.
    const bool listening = viewReported;
    if (listening)
        send ("quit", {});
    if (! listening || ! reapWithin (child, timing.quitMs))
    {
        ::kill (child, SIGTERM);
        if (! reapWithin (child, timing.terminateMs))
        {
            ::kill (child, SIGKILL);
            while (::waitpid (child, nullptr, 0) < 0 && errno == EINTR)
            {
            }
        }
    }

    child = 0;
}

//==============================================================================
juce::MemoryBlock ChildProcessWebBrowser::frame (const juce::String& command, const juce::var& params)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("cmd", command);
    if (! params.isVoid())
        object->setProperty ("params", params);

    const auto json = juce::JSON::toString (juce::var (object), true);
    const size_t length = json.getNumBytesAsUTF8();

    juce::MemoryBlock block;
    block.append (&length, sizeof (length));
    block.append (json.toRawUTF8(), length);
    return block;
}

void ChildProcessWebBrowser::send (const juce::String& command, const juce::var& params)
{
    if (toChild < 0)
        return;

    // Never blocks: a child that reads nothing loses the message.
    const auto block = frame (command, params);
    size_t sent = 0;
    while (sent < block.getSize())
    {
        const auto n = ::send (toChild, static_cast<const char*> (block.getData()) + sent, block.getSize() - sent,
                               MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        sent += (size_t) n;
    }
}

void ChildProcessWebBrowser::goToURL (const juce::String& url)
{
    errorPage = {};
    load (url);
}

void ChildProcessWebBrowser::load (const juce::String& url)
{
    requestedURL = url;
    auto* params = new juce::DynamicObject();
    params->setProperty ("url", url);
    send ("goToURL", juce::var (params));
}

void ChildProcessWebBrowser::handle (const juce::String& command, const juce::var& params)
{
    const auto url = EngineText::fromHost (params.getProperty ("url", {}).toString());

    if (command == "pageAboutToLoad")
    {
        const auto decision = params.getProperty ("decision_id", 0);
        if (isDecisionId (decision))
        {
            auto* answer = new juce::DynamicObject();
            answer->setProperty ("decision_id", decision);
            answer->setProperty ("allow", pageAboutToLoad (url));
            send ("decision", juce::var (answer));
        }
    }
    else if (command == "pageFinishedLoading")
    {
        loadedURL = url;
        if (errorPage.isNotEmpty() && url != errorPage)
        {
            // The end of a failed load, or the engine's own error page in place of ours.
            if (errorPageLoads < maxErrorPageLoads)
            {
                ++errorPageLoads;
                load (errorPage);
            }
            return;
        }
        pageFinishedLoading (url);
    }
    else if (command == "windowCloseRequest")
    {
        windowCloseRequest();
    }
    else if (command == "newWindowAttemptingToLoad")
    {
        newWindowAttemptingToLoad (url);
    }
    else if (command == "pageLoadHadNetworkError")
    {
        // The engine loads an error page of its own too (the host does not say the failure
        // was handled); it and ours cancel each other, which is no error to show.
        if (errorPage.isNotEmpty())
            return;

        const auto error = EngineText::fromHost (params.getProperty ("error", "Unknown error").toString());
        if (pageLoadHadNetworkError (error))
        {
            errorPage = EngineText::plainTextPage (error);
            errorPageLoads = 1;
            load (errorPage);
        }
    }
}

bool ChildProcessWebBrowser::pageAboutToLoad (const juce::String&) { return true; }
void ChildProcessWebBrowser::pageFinishedLoading (const juce::String&) {}
bool ChildProcessWebBrowser::pageLoadHadNetworkError (const juce::String&) { return true; }
void ChildProcessWebBrowser::windowCloseRequest() {}
void ChildProcessWebBrowser::newWindowAttemptingToLoad (const juce::String&) {}

void ChildProcessWebBrowser::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
}

void ChildProcessWebBrowser::resized()
{
    if (view != nullptr)
        view->setBounds (getLocalBounds());
}
