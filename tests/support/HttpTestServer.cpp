#include "tests/support/HttpTestServer.h"

#include <sys/socket.h>

#include <chrono>
#include <cstdlib>

namespace testsupport
{
namespace
{
    const char* reasonFor (int status)
    {
        switch (status)
        {
            case 200: return "OK";
            case 301: return "Moved Permanently";
            case 302: return "Found";
            case 303: return "See Other";
            case 307: return "Temporary Redirect";
            case 308: return "Permanent Redirect";
            case 403: return "Forbidden";
            case 404: return "Not Found";
            case 500: return "Internal Server Error";
            case 503: return "Service Unavailable";
            // Other codes still give a well-formed status line, such as "HTTP/1.1 418 Status".
            default:  return "Status";
        }
    }

    /** Reads up to the end of the request head; empty when the client sent none in time. */
    std::string readRequestHead (juce::StreamingSocket& socket, const std::atomic<bool>& stopping)
    {
        std::string head;
        char buffer[1024];

        // Only waits without data count as idle, and the count is not reset when data arrives: 500
        // waits of 10 ms allow about 5 seconds of silence in total. The size limit ends a head
        // that never finishes.
        for (int idle = 0; idle < 500 && ! stopping && head.size() < 65536;)
        {
            const auto ready = socket.waitUntilReady (true, 10);
            if (ready < 0)
                return {};
            if (ready == 0)
            {
                ++idle;
                continue;
            }

            const auto n = socket.read (buffer, (int) sizeof (buffer), false);
            if (n <= 0)
                return {};

            head.append (buffer, (size_t) n);
            // The blank line may arrive split over two reads, so the whole head is searched and
            // not just the new bytes.
            if (head.find ("\r\n\r\n") != std::string::npos)
                return head;
        }

        return {};
    }
} // namespace

HttpTestServer::HttpTestServer()
{
    // curl would otherwise send loopback requests to a proxy named in the environment.
    ::setenv ("no_proxy", "127.0.0.1,localhost", 1);
    ::setenv ("NO_PROXY", "127.0.0.1,localhost", 1);

    // Port 0 lets the system pick a free port, so servers in parallel tests do not collide; the
    // port is known only after binding.
    if (! listener.createListener (0, "127.0.0.1"))
        return;

    port = listener.getBoundPort();
    running = port > 0;
    if (running)
        acceptThread = std::thread ([this] { acceptLoop(); });
}

HttpTestServer::~HttpTestServer()
{
    stopping = true;
    // The accept thread is joined first, so no worker can be added once the list is taken.
    if (acceptThread.joinable())
        acceptThread.join();

    std::vector<std::thread> toJoin;
    {
        // The list is swapped out because joining under the lock would deadlock: a worker needs
        // the same lock to log its request or mark the outcome.
        std::lock_guard<std::mutex> guard (lock);
        toJoin.swap (workers);
    }
    for (auto& t : toJoin)
        t.join();

    listener.close();
}

juce::String HttpTestServer::url (const juce::String& path) const
{
    return "http://127.0.0.1:" + juce::String (port) + path;
}

void HttpTestServer::setResponse (const std::string& path, Response response)
{
    // Replaces an earlier response for the path. A request already being answered keeps the copy
    // it took.
    std::lock_guard<std::mutex> guard (lock);
    responses[path] = std::move (response);
}

void HttpTestServer::removeResponse (const std::string& path)
{
    std::lock_guard<std::mutex> guard (lock);
    responses.erase (path);
}

std::vector<HttpTestServer::Request> HttpTestServer::requests() const
{
    std::lock_guard<std::mutex> guard (lock);
    return received;
}

std::vector<HttpTestServer::Request> HttpTestServer::requestsFor (const std::string& path) const
{
    // Works on the snapshot from requests(), which takes the lock itself, so the lock must not be
    // held here. The path is compared whole, query included.
    std::vector<Request> result;
    for (auto& r : requests())
        if (r.path == path)
            result.push_back (r);
    return result;
}

std::vector<std::string> HttpTestServer::requestLines() const
{
    std::vector<std::string> lines;
    for (auto& r : requests())
        lines.push_back (r.line);
    return lines;
}

bool HttpTestServer::waitForClientClose (const std::string& path, int timeoutMs) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    for (;;)
    {
        // The log is checked before the clock, so even a timeout of 0 looks once.
        for (auto& r : requestsFor (path))
            if (r.clientClosed)
                return true;

        if (std::chrono::steady_clock::now() >= end)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }
}

void HttpTestServer::acceptLoop()
{
    while (! stopping)
    {
        // The short wait brings the loop back to the stopping flag every 20 ms while nobody
        // connects.
        if (listener.waitUntilReady (true, 20) <= 0)
            continue;

        std::unique_ptr<juce::StreamingSocket> socket (listener.waitForNextConnection());
        if (socket == nullptr)
            continue;

        std::lock_guard<std::mutex> guard (lock);
        // Ownership passes through the raw pointer to the unique_ptr made inside the worker, which
        // closes the connection when serve returns.
        auto* raw = socket.release();
        workers.emplace_back ([this, raw] { serve (std::unique_ptr<juce::StreamingSocket> (raw)); });
    }
}

bool HttpTestServer::waitOrPeerClosed (juce::StreamingSocket& socket, int milliseconds)
{
    // Returns true when the client closed the connection (or the server stops) meanwhile.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (milliseconds);

    // A negative time waits without limit, until the client closes or the server stops.
    while (milliseconds < 0 || std::chrono::steady_clock::now() < end)
    {
        if (stopping)
            return true;

        const auto ready = socket.waitUntilReady (true, 10);
        if (ready < 0)
            return true;
        // A socket also becomes readable when the peer closes. Peeking tells the two apart without
        // taking data: 0 bytes means closed, 1 means there is something to read.
        if (ready > 0)
        {
            char c;
            if (::recv (socket.getRawSocketHandle(), &c, 1, MSG_PEEK | MSG_DONTWAIT) <= 0)
                return true;
            // More bytes from the client (a pipelined request): ignore them.
            char discard[256];
            socket.read (discard, (int) sizeof (discard), false);
        }
    }

    return false;
}

bool HttpTestServer::sendAll (juce::StreamingSocket& socket, const char* data, size_t size)
{
    while (size > 0)
    {
        if (stopping)
            return false;

        // Waiting in 20 ms steps keeps a client that has stopped reading from blocking the
        // shutdown.
        const auto ready = socket.waitUntilReady (false, 20);
        if (ready < 0)
            return false;
        if (ready == 0)
            continue;

        // Without MSG_NOSIGNAL, sending to a closed connection would raise SIGPIPE and end the
        // test process. One call may take only part of the data, so the loop goes on from where it
        // stopped.
        const auto n = ::send (socket.getRawSocketHandle(), data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;

        data += n;
        size -= (size_t) n;
    }

    return true;
}

void HttpTestServer::markRequest (size_t index, bool completed, bool clientClosed)
{
    std::lock_guard<std::mutex> guard (lock);
    received[index].completed = completed;
    received[index].clientClosed = clientClosed;
}

void HttpTestServer::serve (std::unique_ptr<juce::StreamingSocket> socket)
{
    const auto head = readRequestHead (*socket, stopping);
    // A connection that sent no complete head is dropped without a log entry.
    if (head.empty())
        return;

    Request request;
    request.line = head.substr (0, head.find ("\r\n"));
    {
        const auto first = request.line.find (' ');
        const auto second = request.line.find (' ', first + 1);
        if (first != std::string::npos)
            request.path = request.line.substr (first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    }

    Response response;
    size_t index;
    {
        // The response is copied under the lock, as the map may change while it is being sent. A
        // path such as /a?x=1 is looked up whole, then as /a, and gets a 404 if neither is found.
        std::lock_guard<std::mutex> guard (lock);
        auto found = responses.find (request.path);
        if (found == responses.end())
            found = responses.find (request.path.substr (0, request.path.find ('?')));
        response = found != responses.end() ? found->second : Response::withStatus (404, "not found");
        // An index still finds the entry after other workers append to the log, when a reference
        // could dangle.
        index = received.size();
        received.push_back (request);
    }

    // The wait also returns true when the server stops, so the client counts as having closed only
    // if the server is not stopping. The same holds for the failed sends below.
    if (response.delayMs > 0 && waitOrPeerClosed (*socket, response.delayMs))
        return markRequest (index, false, ! stopping);

    const auto bodySize = response.generatedBytes >= 0 ? response.generatedBytes : (int64_t) response.body.size();
    // The declared length may differ from what is sent: declaring 100 for a body of 10 bytes lets
    // a test show the client a truncated transfer.
    const auto declared = response.declaredLength >= 0 ? response.declaredLength : bodySize;

    const auto locationAt = [&response] (Response::Place place)
    {
        return response.location.empty() || response.locationPlace != place ? std::string()
                                                                            : "Location: " + response.location + "\r\n";
    };

    std::string header = "HTTP/1.1 " + std::to_string (response.status) + " " + reasonFor (response.status) + "\r\n"
                         + locationAt (Response::Place::first)
                         + "Content-Type: " + response.contentType + "\r\n"
                         + (response.sendsLength ? "Content-Length: " + std::to_string (declared) + "\r\n" : std::string())
                         + locationAt (Response::Place::middle)
                         + "Connection: close\r\n"
                         + locationAt (Response::Place::last)
                         + "\r\n";

    if (! sendAll (*socket, header.data(), header.size()))
        return markRequest (index, false, ! stopping);

    // A stall point beyond the body is cut to its size; 0 sends the header alone.
    const auto toSend = response.stallAfterBytes >= 0 ? std::min (response.stallAfterBytes, bodySize) : bodySize;

    if (response.generatedBytes >= 0)
    {
        // Generated bodies are sent from one reused 64 KiB block, so their size costs no memory.
        // The letters start again at 'a' with each block: 70000 bytes go out as 65536 and then
        // 4464.
        std::string chunk (65536, '\0');
        for (size_t i = 0; i < chunk.size(); ++i)
            chunk[i] = (char) ('a' + i % 26);

        for (int64_t sent = 0; sent < toSend;)
        {
            const auto n = (size_t) std::min<int64_t> ((int64_t) chunk.size(), toSend - sent);
            if (! sendAll (*socket, chunk.data(), n))
                return markRequest (index, false, ! stopping);
            sent += (int64_t) n;
        }
    }
    else if (! sendAll (*socket, response.body.data(), (size_t) toSend))
    {
        return markRequest (index, false, ! stopping);
    }

    if (response.stallAfterBytes >= 0)
    {
        // Holds the connection open with no more data, so the client has to give up by itself.
        waitOrPeerClosed (*socket, -1);
        return markRequest (index, false, ! stopping);
    }

    markRequest (index, true, false);
}
} // namespace testsupport
