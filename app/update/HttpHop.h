#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

/** One HTTP GET through libcurl with redirects left alone: every header line is seen, so the
    answer's status and its Location are known wherever they stand, and the body is handed on only for status 200. A redirect ends with its
    head (the caller decides whether to follow it); any other status fails at once.

    Limits: the connection must be made within the time-out, and a transfer that moves
    fewer than 100 bytes a second for as long fails (both in whole seconds, rounded up);
    a body announced or arriving larger than the byte limit, or shorter than announced,
    fails. cancel() ends the request at once from any thread. */
class HttpHop
{
public:
    /** Takes each piece of the body; false ends the request, failed. */
    using Sink = std::function<bool (const void* data, size_t size)>;

    HttpHop (const juce::String& address, int timeoutMs, juce::int64 maxBytes, Sink sink);
    ~HttpHop();

    /** Runs the request to its end on the calling thread: true when the answer was a whole
        body with status 200, or a redirect's head. Once only. */
    bool perform();

    /** Ends perform() soon after, failed. Any thread, also before perform() began. */
    void cancel();

    /** 301, 302, 303, 307 and 308. */
    static bool isRedirect (int status);

    int getStatusCode() const noexcept { return statusCode; }
    /** The Location header's value, else the redirect address libcurl worked out; empty
        when the answer has none. */
    juce::String getLocation() const { return location; }

private:
    static size_t onHeader (char* data, size_t size, size_t count, void* self);
    static size_t onBody (char* data, size_t size, size_t count, void* self);
    bool headersEnded();

    const juce::String address;
    const int timeoutMs;
    const juce::int64 maxBytes;
    const Sink sink;

    void* easy = nullptr;                     // CURL*
    juce::CriticalSection multiLock;
    void* multi = nullptr;                    // CURLM*, guarded by multiLock while perform() runs
    std::atomic<bool> cancelled { false };

    int statusCode = 0;
    juce::String location;
    bool bodyWanted = false;
    bool headOnly = false;                    // a redirect: stopped after its head on purpose
    juce::int64 announced = -1, received = 0;

    JUCE_DECLARE_NON_COPYABLE (HttpHop)
};
