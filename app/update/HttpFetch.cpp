/*
 * Fetches one http or https address on its own thread, following redirects itself. run() calls
 * transfer(), which makes one HttpHop per request, passes the data to the sink or the body, and
 * has redirectTarget() approve each next address. cancel() reaches the current hop through a
 * pointer guarded by hopLock. Destroying a fetch waits for its thread, so retire() hands an
 * unfinished one to a reaper thread, which does that waiting instead of the caller.
 */
#include "app/update/HttpFetch.h"

#include "app/update/HttpHop.h"
#include "platform/DebugOutput.h"

#include <juce_events/juce_events.h>

#include <vector>

namespace
{
/** Deletes cancelled fetches away from their callers. */
class FetchReaper : private juce::Thread,
                    public juce::DeletedAtShutdown
{
public:
    FetchReaper() : juce::Thread ("HTTP fetch reaper") { startThread(); }

    ~FetchReaper() override
    {
        signalThreadShouldExit();
        notify();
        // The thread ends first, so nothing else touches the list; fetches still in it are then
        // deleted here, each waiting for its own worker.
        stopThread (-1);
        retired.clear();
        clearSingletonInstance();
    }

    JUCE_DECLARE_SINGLETON (FetchReaper, true)

    void add (std::unique_ptr<HttpFetch> fetch)
    {
        {
            const juce::ScopedLock sl (lock);
            retired.push_back (std::move (fetch));
        }
        notify();
    }

private:
    void run() override
    {
        while (! threadShouldExit())
        {
            std::vector<std::unique_ptr<HttpFetch>> toDelete;
            {
                const juce::ScopedLock sl (lock);
                // Swapped out under the lock and deleted outside it, so add() is not held up by a
                // slow deletion. A notify() that comes before the wait below is kept by the
                // thread's event and ends that wait at once.
                toDelete.swap (retired);
            }

            if (toDelete.empty())
                wait (-1);
            // Each deletion waits for its worker to leave curl.
            toDelete.clear();
        }
    }

    juce::CriticalSection lock;
    std::vector<std::unique_ptr<HttpFetch>> retired;
};

JUCE_IMPLEMENT_SINGLETON (FetchReaper)

/** The scheme of an absolute reference ("ftp" of "ftp://x"), lower case; empty when the text
    has none (a relative reference). */
juce::String schemeOf (const juce::String& reference)
{
    const auto colon = reference.indexOfChar (':');
    if (colon <= 0)
        return {};

    const auto scheme = reference.substring (0, colon);
    // Tells a scheme from a colon further on: "a/b:c" holds a slash before its colon and so counts
    // as relative.
    if (! juce::CharacterFunctions::isLetter (scheme[0])
        || ! scheme.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+-."))
        return {};

    return scheme.toLowerCase();
}

/** "scheme://authority" of an absolute address. */
juce::String originOf (const juce::String& address)
{
    const auto start = address.indexOf ("://");
    if (start < 0)
        return {};

    auto end = address.length();
    for (auto c : { '/', '?', '#' })
        if (const auto i = address.indexOfChar (start + 3, c); i >= 0)
            end = juce::jmin (end, i);

    return address.substring (0, end);
}

void debugLine (const juce::String& text)
{
    platform::DebugOutput::write (text.toStdString());
}
} // namespace

HttpFetch::HttpFetch (const juce::URL& url, const Options& o, juce::WaitableEvent* finished)
    : juce::Thread ("HTTP fetch"), address (url), options (o), finishedSignal (finished)
{
    // Last in the constructor, as run() may start at once and reads the members set above.
    startThread();
}

HttpFetch::~HttpFetch()
{
    cancel();
    // A cancelled hop wakes at once and leaves curl.
    stopThread (-1);
}

bool HttpFetch::isFetchable (const juce::URL& url)
{
    const auto scheme = url.getScheme().toLowerCase();
    return (scheme == "http" || scheme == "https") && url.getDomain().isNotEmpty();
}

juce::String HttpFetch::redirectTarget (const juce::String& from, const juce::String& locationText)
{
    const auto location = locationText.trim().replace (" ", "%20");
    const auto fromScheme = schemeOf (from);
    if (location.isEmpty() || (fromScheme != "http" && fromScheme != "https") || location.containsAnyOf ("\t\r\n"))
        return {};

    juce::String target;
    if (schemeOf (location).isNotEmpty())
    {
        target = location;
    }
    else if (location.startsWith ("//"))
    {
        target = fromScheme + ":" + location;
    }
    else
    {
        const auto origin = originOf (from);
        const auto withoutFragment = from.upToFirstOccurrenceOf ("#", false, false);
        const auto path = withoutFragment.upToFirstOccurrenceOf ("?", false, false);

        if (location.startsWithChar ('/'))
            target = origin + location;
        else if (location.startsWithChar ('?'))
            target = path + location;
        else if (location.startsWithChar ('#'))
            target = withoutFragment + location;
        else
            target = (path.length() > origin.length() ? path.upToLastOccurrenceOf ("/", true, false) : origin + "/") + location;
    }

    const auto toScheme = schemeOf (target);
    if (toScheme != "http" && toScheme != "https")
        return {};
    // A redirect may go from http to https but not back, which would continue an encrypted fetch
    // in the clear.
    if (fromScheme == "https" && toScheme == "http")
        return {};
    // A host must follow the scheme.
    if (originOf (target).length() <= toScheme.length() + 3 || ! isFetchable (juce::URL (target)))
        return {};

    return target;
}

void HttpFetch::cancel()
{
    // Set before the lock is taken. transfer() tests it under the same lock before registering a
    // hop, so either it sees the flag or the hop is found and cancelled here.
    cancelled = true;
    signalThreadShouldExit();

    const juce::ScopedLock sl (hopLock);
    if (hop != nullptr)
        hop->cancel();
}

void HttpFetch::retire (std::unique_ptr<HttpFetch> fetch)
{
    if (fetch == nullptr)
        return;

    {
        // The caller's event goes with the caller.
        const juce::ScopedLock sl (fetch->signalLock);
        // run() signals under the same lock, so once this block is left the worker no longer
        // touches the event and the caller may destroy it.
        fetch->finishedSignal = nullptr;
    }

    fetch->cancel();
    if (fetch->isDone())
        return;   // deleted here: nothing to wait for

    // Null once the reaper has been deleted at shutdown, as the singleton is not made again; the
    // fetch is then destroyed by this call's own parameter, and the caller waits for it.
    if (auto* reaper = FetchReaper::getInstance())
        reaper->add (std::move (fetch));
}

bool HttpFetch::waitUntilDone (int timeoutMs)
{
    doneEvent.wait (timeoutMs);
    return isDone();
}

void HttpFetch::run()
{
    // The result is stored before done is set, and done before either event is signalled, so
    // whoever is woken finds both in place.
    ok = transfer();
    done = true;
    doneEvent.signal();

    const juce::ScopedLock sl (signalLock);
    if (finishedSignal != nullptr)
        finishedSignal->signal();
}

bool HttpFetch::write (const void* data, size_t size)
{
    if (options.sink != nullptr)
        return options.sink->write (data, size);

    body.append (data, size);
    return true;
}

bool HttpFetch::transfer()
{
    if (! isFetchable (address))
        return false;

    auto current = address.toString (true);

    for (int hops = 0;; ++hops)
    {
        // Each hop is one request that does not follow redirects; the next address is checked here.
        HttpHop request (current, options.connectTimeoutMs, options.maxBytes, [this] (const void* data, size_t size)
        {
            if (! write (data, size))
                return false;
            received += (juce::int64) size;
            return true;
        });

        {
            const juce::ScopedLock sl (hopLock);
            if (cancelled)
                return false;
            hop = &request;
        }

        // Declared after request and therefore destroyed before it, on every way out of the loop
        // body: the pointer is cleared under the lock while the hop still exists, so cancel()
        // cannot reach a destroyed one.
        struct Unregister
        {
            HttpFetch& owner;
            ~Unregister()
            {
                const juce::ScopedLock sl (owner.hopLock);
                owner.hop = nullptr;
            }
        } unregister { *this };

        const bool answered = request.perform();
        statusCode = request.getStatusCode();
        if (! answered || cancelled)
            return false;

        // Of the final answers only 200 is a success; a 404 ends the fetch as failed even if its
        // body arrived whole.
        if (! HttpHop::isRedirect (statusCode))
            return statusCode == 200;

        const auto location = request.getLocation();
        // hops counts the redirects already followed: with a limit of 3, three are followed and
        // the fourth is refused, after four requests.
        if (hops >= maxRedirects)
        {
            debugLine ("Error: HTTP redirect refused (more than " + juce::String (maxRedirects) + " hops): " + current + " -> " + location);
            return false;
        }

        const auto next = redirectTarget (current, location);
        if (next.isEmpty())
        {
            debugLine ("Error: HTTP redirect refused: " + current + " -> " + location);
            return false;
        }

        current = next;
    }
}
