/*
 * Runs one GET through curl's multi interface on the calling thread and judges the answer while it
 * arrives. perform() sets up the easy handle and drives it until it ends or cancel() wakes the
 * loop; meanwhile curl calls back into onHeader() and onBody(). The empty line that closes a
 * header block leads to headersEnded(), which decides whether a body is taken. A callback refuses
 * by returning 0, which curl turns into a failed transfer, so perform() must tell a refusal made
 * on purpose (a redirect) from a real failure.
 */
#include "app/update/HttpHop.h"

#include <curl/curl.h>

#include <mutex>

namespace
{
// Several fetches can reach this at once on their own worker threads; call_once lets one
// initialise curl while the others wait for it to finish.
void initialiseCurlOnce()
{
    static std::once_flag once;
    std::call_once (once, [] { curl_global_init (CURL_GLOBAL_DEFAULT); });
}

/** A header line as text: UTF-8 when it is valid, else byte by byte. */
juce::String lineText (const char* data, size_t size)
{
    // Without its line end, the line that closes the head becomes an empty text, which onHeader()
    // tests for.
    while (size > 0 && (data[size - 1] == '\n' || data[size - 1] == '\r'))
        --size;

    if (juce::CharPointer_UTF8::isValidString (data, (int) size))
        return juce::String::fromUTF8 (data, (int) size);

    juce::String text;
    text.preallocateBytes (size * 2);
    // Each byte becomes the character of the same number, so 0xE9 gives U+00E9.
    for (size_t i = 0; i < size; ++i)
        text += juce::String::charToString ((juce::juce_wchar) (unsigned char) data[i]);
    return text;
}
} // namespace

bool HttpHop::isRedirect (int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

HttpHop::HttpHop (const juce::String& a, int t, juce::int64 m, Sink s)
    : address (a), timeoutMs (t), maxBytes (m), sink (std::move (s))
{
}

// The easy handle is kept after perform() because its presence is what refuses a second run.
HttpHop::~HttpHop()
{
    if (easy != nullptr)
        curl_easy_cleanup (easy);
}

void HttpHop::cancel()
{
    // The flag goes first: if perform() has not yet published its multi handle, its loop still
    // sees the flag. The lock keeps the handle alive during the wake-up.
    cancelled = true;

    const juce::ScopedLock sl (multiLock);
    if (multi != nullptr)
        curl_multi_wakeup (multi);
}

size_t HttpHop::onHeader (char* data, size_t size, size_t count, void* self)
{
    auto& hop = *static_cast<HttpHop*> (self);
    const auto bytes = size * count;
    if (hop.cancelled)
        return 0;

    const auto line = lineText (data, bytes);

    if (line.startsWith ("HTTP/"))
    {
        // A new answer (after an interim one): its lines alone count.
        hop.location.clear();
        hop.bodyWanted = false;
        hop.announced = -1;
        return bytes;
    }

    if (line.isEmpty())
        return hop.headersEnded() ? bytes : 0;

    if (line.upToFirstOccurrenceOf (":", false, false).trim().equalsIgnoreCase ("Location"))
        hop.location = line.fromFirstOccurrenceOf (":", false, false).trim();

    return bytes;
}

bool HttpHop::headersEnded()
{
    long code = 0;
    curl_easy_getinfo (easy, CURLINFO_RESPONSE_CODE, &code);
    statusCode = (int) code;

    if (statusCode >= 100 && statusCode < 200)
        return true;   // an interim answer: the real one follows

    if (isRedirect (statusCode))
    {
        // The caller decides where to go; the redirect's body is not wanted.
        headOnly = true;
        return false;
    }

    if (statusCode != 200)
        return false;

    // Without a known length, announced stays -1 and perform() skips the comparison with the bytes
    // received.
    curl_off_t length = -1;
    if (curl_easy_getinfo (easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
        announced = (juce::int64) length;

    if (announced > maxBytes)
        return false;

    bodyWanted = true;
    return true;
}

size_t HttpHop::onBody (char* data, size_t size, size_t count, void* self)
{
    auto& hop = *static_cast<HttpHop*> (self);
    const auto bytes = size * count;

    // Checked before the sink sees the data: with a limit of 1000 and 900 received, a piece of 101
    // bytes is refused whole.
    if (hop.cancelled || ! hop.bodyWanted || hop.received + (juce::int64) bytes > hop.maxBytes)
        return 0;
    if (bytes > 0 && ! hop.sink (data, bytes))
        return 0;

    hop.received += (juce::int64) bytes;
    return bytes;
}

bool HttpHop::perform()
{
    if (easy != nullptr || cancelled)
        return false;

    initialiseCurlOnce();
    easy = curl_easy_init();
    if (easy == nullptr)
        return false;

    const auto userAgent = juce::String ("curl/") + curl_version_info (CURLVERSION_NOW)->version;
    // NOSIGNAL is needed because this runs on worker threads. SUPPRESS_CONNECT_HEADERS keeps a
    // proxy's own reply away from onHeader(), where its status 200 would pass for the server's.
    bool set = curl_easy_setopt (easy, CURLOPT_URL, address.toRawUTF8()) == CURLE_OK
               && curl_easy_setopt (easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK
               && curl_easy_setopt (easy, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK
               && curl_easy_setopt (easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
               && curl_easy_setopt (easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK
               && curl_easy_setopt (easy, CURLOPT_USERAGENT, userAgent.toRawUTF8()) == CURLE_OK
               && curl_easy_setopt (easy, CURLOPT_HEADERFUNCTION, onHeader) == CURLE_OK
               && curl_easy_setopt (easy, CURLOPT_HEADERDATA, this) == CURLE_OK
               && curl_easy_setopt (easy, CURLOPT_WRITEFUNCTION, onBody) == CURLE_OK
               && curl_easy_setopt (easy, CURLOPT_WRITEDATA, this) == CURLE_OK;

    if (set && timeoutMs > 0)
    {
        // 5000 ms gives 5 s and 5001 ms gives 6 s; 1 ms gives 1 s rather than 0, which curl would
        // take as its default or as no limit.
        const long seconds = ((long) timeoutMs + 999) / 1000;
        set = curl_easy_setopt (easy, CURLOPT_CONNECTTIMEOUT, seconds) == CURLE_OK
              && curl_easy_setopt (easy, CURLOPT_LOW_SPEED_LIMIT, 100L) == CURLE_OK
              && curl_easy_setopt (easy, CURLOPT_LOW_SPEED_TIME, seconds) == CURLE_OK;
    }

    auto* requests = set ? curl_multi_init() : nullptr;
    if (requests == nullptr)
        return false;

    if (curl_multi_add_handle (requests, easy) != CURLM_OK)
    {
        curl_multi_cleanup (requests);
        return false;
    }

    {
        const juce::ScopedLock sl (multiLock);
        multi = requests;
    }

    // Woken at once by cancel(); curl's own time-outs are checked at least once a second.
    bool ended = false;
    CURLcode result = CURLE_OK;
    while (! ended && ! cancelled)
    {
        int running = 0;
        if (curl_multi_perform (requests, &running) != CURLM_OK)
            break;

        int queued = 0;
        while (auto* message = curl_multi_info_read (requests, &queued))
        {
            if (message->msg == CURLMSG_DONE)
            {
                ended = true;
                result = message->data.result;
            }
        }

        // Nothing running and no completion message means no result can come, so the loop leaves
        // with ended still false.
        if (! ended && (running == 0 || curl_multi_poll (requests, nullptr, 0, 1000, nullptr) != CURLM_OK))
            break;
    }

    {
        // Withdrawn before the cleanup, so that cancel() on another thread cannot wake a freed
        // handle.
        const juce::ScopedLock sl (multiLock);
        multi = nullptr;
    }
    curl_multi_remove_handle (requests, easy);
    curl_multi_cleanup (requests);

    if (cancelled || ! ended)
        return false;

    // Tested before result, which holds an error here because headersEnded() stopped the transfer
    // itself.
    if (headOnly)
    {
        if (location.isEmpty())
        {
            char* worked = nullptr;
            if (curl_easy_getinfo (easy, CURLINFO_REDIRECT_URL, &worked) == CURLE_OK && worked != nullptr)
                location = worked;
        }
        return true;
    }

    return result == CURLE_OK && bodyWanted && (announced < 0 || received == announced);
}
