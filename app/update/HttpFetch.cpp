#include "app/update/HttpFetch.h"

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
} // namespace

HttpFetch::HttpFetch (const juce::URL& url, const Options& o, juce::WaitableEvent* finished)
    : juce::Thread ("HTTP fetch"), address (url), options (o), finishedSignal (finished)
{
    startThread();
}

HttpFetch::~HttpFetch()
{
    cancel();
    // The worker leaves curl within one of its select steps (under a second) once cancelled.
    stopThread (-1);
}

bool HttpFetch::isFetchable (const juce::URL& url)
{
    const auto scheme = url.getScheme().toLowerCase();
    return (scheme == "http" || scheme == "https") && url.getDomain().isNotEmpty();
}

void HttpFetch::cancel()
{
    cancelled = true;
    signalThreadShouldExit();

    const juce::ScopedLock sl (streamLock);
    if (stream != nullptr)
        stream->cancel();
}

void HttpFetch::retire (std::unique_ptr<HttpFetch> fetch)
{
    if (fetch == nullptr)
        return;

    {
        // The caller's event goes with the caller.
        const juce::ScopedLock sl (fetch->signalLock);
        fetch->finishedSignal = nullptr;
    }

    fetch->cancel();
    if (fetch->isDone())
        return;   // deleted here: nothing to wait for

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

    juce::WebInputStream web (address, false);
    web.withConnectionTimeout (options.connectTimeoutMs);

    {
        const juce::ScopedLock sl (streamLock);
        if (cancelled)
            return false;
        stream = &web;
    }

    struct Unregister
    {
        HttpFetch& owner;
        ~Unregister()
        {
            const juce::ScopedLock sl (owner.streamLock);
            owner.stream = nullptr;
        }
    } unregister { *this };

    if (! web.connect (nullptr) || cancelled)
        return false;

    statusCode = web.getStatusCode();
    if (statusCode != 200)
        return false;

    const auto announced = web.getTotalLength();
    if (announced > options.maxBytes)
        return false;

    juce::HeapBlock<char> buffer (65536);

    while (! cancelled && ! web.isExhausted())
    {
        const auto n = web.read (buffer.get(), 65536);
        if (n <= 0)
            break;

        if (received + n > options.maxBytes || ! write (buffer.get(), (size_t) n))
            return false;

        received += n;
    }

    if (cancelled || web.isError())
        return false;

    return announced < 0 || received == announced;
}
