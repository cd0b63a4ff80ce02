// The loopback server that the feed, download and registration tests talk to.

#include "tests/support/HttpTestServer.h"

#include <gtest/gtest.h>

using testsupport::HttpTestServer;

namespace
{
// Checks the scripted server from the client's side. JUCE's own URL stream serves where status and
// body are enough; a bare socket collects the raw answer where the exact head, its line order or a
// false length matters. The server's request records are compared too, and the last test hangs up
// on purpose to see that the server notices.
juce::String fetch (const juce::String& address, int& status)
{
    auto stream = juce::URL (address).createInputStream (
        juce::URL::InputStreamOptions (juce::URL::ParameterHandling::inAddress).withConnectionTimeoutMs (2000).withStatusCode (&status));
    return stream != nullptr ? stream->readEntireStreamAsString() : juce::String();
}
/** The whole answer, head included, as the server sent it before closing. */
std::string rawGet (const HttpTestServer& server, const std::string& path)
{
    juce::StreamingSocket client;
    if (! client.connect ("127.0.0.1", server.getPort(), 1000))
        return {};

    const auto request = "GET " + path + " HTTP/1.1\r\nHost: x\r\n\r\n";
    client.write (request.data(), (int) request.size());

    std::string answer;
    char buffer[65536];
    // Ends when the server closes, on an error, or after two seconds of silence, so a connection
    // left open cannot hang the test.
    while (client.waitUntilReady (true, 2000) > 0)
    {
        // The false lets read return with what has arrived; otherwise it would wait for the full
        // 65536 bytes.
        const auto n = client.read (buffer, (int) sizeof (buffer), false);
        if (n <= 0)
            break;
        answer.append (buffer, (size_t) n);
    }
    return answer;
}
} // namespace

TEST (HttpTestServer, AnswersScriptedPathsAndRecordsRequestLines)
{
    HttpTestServer server;
    ASSERT_TRUE (server.isRunning());
    server.setResponse ("/a%20b.bin", HttpTestServer::Response::ok ("hello"));

    int status = 0;
    EXPECT_EQ (fetch (server.url ("/a%20b.bin"), status), "hello");
    EXPECT_EQ (status, 200);

    fetch (server.url ("/missing"), status);
    EXPECT_EQ (status, 404);

    const auto lines = server.requestLines();
    ASSERT_EQ (lines.size(), 2u);
    EXPECT_EQ (lines[0], "GET /a%20b.bin HTTP/1.1");
    EXPECT_EQ (lines[1], "GET /missing HTTP/1.1");
    EXPECT_TRUE (server.requestsFor ("/a%20b.bin").at (0).completed);
}

TEST (HttpTestServer, TruncatedAndGeneratedBodies)
{
    HttpTestServer server;
    auto truncated = HttpTestServer::Response::ok ("abc");
    truncated.declaredLength = 100;
    server.setResponse ("/short", truncated);

    HttpTestServer::Response generated;
    // More than three full 65536-byte buffers, so rawGet has to join at least four reads.
    generated.generatedBytes = 200000;
    server.setResponse ("/big", generated);

    const auto shortAnswer = rawGet (server, "/short");
    EXPECT_NE (shortAnswer.find ("Content-Length: 100\r\n"), std::string::npos);
    // Seven characters: the four that end the head and the three of the body, so nothing was added
    // to reach the declared 100.
    EXPECT_EQ (shortAnswer.substr (shortAnswer.size() - 7), "\r\n\r\nabc");

    const auto bigAnswer = rawGet (server, "/big");
    EXPECT_EQ (bigAnswer.size() - (bigAnswer.find ("\r\n\r\n") + 4), 200000u);
}

TEST (HttpTestServer, PutsTheLocationLineWhereAsked)
{
    using Place = HttpTestServer::Response::Place;
    HttpTestServer server;
    server.setResponse ("/first", HttpTestServer::Response::redirect (302, "/b", Place::first));
    server.setResponse ("/middle", HttpTestServer::Response::redirect (302, "/b"));
    server.setResponse ("/last", HttpTestServer::Response::redirect (302, "/b", Place::last));

    const auto head = [&] (const std::string& path)
    {
        const auto answer = rawGet (server, path);
        // The + 2 keeps the line end of the last header and drops the blank line, so /last can be
        // compared with a tail that ends in a line break.
        return answer.substr (0, answer.find ("\r\n\r\n") + 2);
    };

    EXPECT_EQ (head ("/first").find ("HTTP/1.1 302 Found\r\nLocation: /b\r\nContent-Type: "), 0u);
    const auto middle = head ("/middle");
    EXPECT_NE (middle.find ("\r\nContent-Length: 0\r\nLocation: /b\r\nConnection: close\r\n"), std::string::npos) << middle;
    const auto last = head ("/last");
    const std::string tail = "Connection: close\r\nLocation: /b\r\n";
    EXPECT_EQ (last.find (tail), last.size() - tail.size()) << last;
}

TEST (HttpTestServer, RecordsAClientThatGivesUpOnADelayedAnswer)
{
    HttpTestServer server;
    auto slow = HttpTestServer::Response::ok ("late");
    slow.delayMs = 60000;   // the hang-up, not the answer, ends the request
    server.setResponse ("/slow", slow);

    {
        // Lives in its own block: its destructor closes the connection, which is the hang-up
        // awaited below.
        juce::StreamingSocket client;
        ASSERT_TRUE (client.connect ("127.0.0.1", server.getPort(), 1000));
        const std::string request = "GET /slow HTTP/1.1\r\nHost: x\r\n\r\n";
        client.write (request.data(), (int) request.size());
        // Wait until the server has read the request, then hang up.
        for (int i = 0; i < 6000 && server.requestsFor ("/slow").empty(); ++i)
            juce::Thread::sleep (5);
        // The loop above gives up after 6000 waits of 5 ms, about 30 seconds; this tells that
        // apart from a recorded request.
        ASSERT_FALSE (server.requestsFor ("/slow").empty());
    }

    // Half the 60000 ms delay, so a server that noticed the hang-up only when it came to answer
    // would fail here.
    EXPECT_TRUE (server.waitForClientClose ("/slow", 30000));
}
