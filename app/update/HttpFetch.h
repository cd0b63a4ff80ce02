#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

class HttpHop;

/** One HTTP GET on a worker thread that the caller can cancel at any time, even while the
    server has not yet sent its headers. Only http and https addresses are fetched; only
    status 200 counts; the body is refused when it exceeds the byte limit or arrives
    shorter than its announced length.

    Redirects are followed here, one hop at a time (at most maxRedirects; each hop one
    HttpHop), and each new address is checked before anything is opened: it must be http or
    https, and an https address is never left for plain http.

    The body goes to memory, or to an output stream the caller owns (written on the worker
    thread; the caller touches it only after isDone()). */
class HttpFetch : private juce::Thread
{
public:
    struct Options
    {
        int connectTimeoutMs = 5000;  // also curl's stall limit, rounded up to whole seconds
        juce::int64 maxBytes = 1 << 20;
        juce::OutputStream* sink = nullptr;
    };

    /** Starts at once. finished, when given, is signalled when the fetch ends (it must
        outlive this object). */
    HttpFetch (const juce::URL& address, const Options& options, juce::WaitableEvent* finished = nullptr);

    /** Cancels the transfer and waits for the worker to end. */
    ~HttpFetch() override;

    /** Only http: and https: addresses are fetched. */
    static bool isFetchable (const juce::URL& address);

    static constexpr int maxRedirects = 5;

    /** The address a redirect from one address leads to: the Location resolved against it
        (absolute, scheme-relative, absolute path, relative path or query). Empty when the
        hop is refused: not http or https, or from https to http. */
    static juce::String redirectTarget (const juce::String& from, const juce::String& location);

    /** Aborts the transfer; the fetch ends failed soon after. Any thread. */
    void cancel();

    /** Cancels the fetch and deletes it on a thread of its own, so that the caller need not
        wait while the transfer leaves curl. Fetches still being
        retired at shutdown are waited for then. */
    static void retire (std::unique_ptr<HttpFetch> fetch);

    bool isDone() const noexcept { return done; }
    /** Waits up to timeoutMs for the end; returns isDone(). */
    bool waitUntilDone (int timeoutMs);

    /** After isDone(): whether the whole body arrived with status 200. */
    bool succeeded() const noexcept { return done && ok; }
    int getStatusCode() const noexcept { return statusCode; }
    juce::int64 getBytesReceived() const noexcept { return received; }
    const juce::MemoryBlock& getBody() const noexcept { return body; }

private:
    void run() override;
    bool transfer();
    bool write (const void* data, size_t size);

    const juce::URL address;
    const Options options;

    juce::CriticalSection signalLock;
    juce::WaitableEvent* finishedSignal;      // guarded by signalLock; null once retired

    juce::CriticalSection hopLock;
    HttpHop* hop = nullptr;                   // the request under way; guarded by hopLock
    std::atomic<bool> cancelled { false };

    juce::WaitableEvent doneEvent { true };
    std::atomic<bool> done { false };
    std::atomic<bool> ok { false };
    std::atomic<int> statusCode { 0 };
    std::atomic<juce::int64> received { 0 };
    juce::MemoryBlock body;

    JUCE_DECLARE_NON_COPYABLE (HttpFetch)
};
