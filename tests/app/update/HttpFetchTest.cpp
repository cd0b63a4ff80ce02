// Redirects met by a fetch: followed one hop at a time, each hop checked before anything is
// opened (http or https only, never from https down to http, at most five hops).

#include "app/update/HttpFetch.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/HttpTestServer.h"

#include <gtest/gtest.h>

using testsupport::HttpTestServer;
using Response = HttpTestServer::Response;

namespace
{
// Tests redirects at two levels. A table of address pairs goes straight through
// HttpFetch::redirectTarget, with no network involved; the later tests run whole fetches against a
// scripted loopback server and compare the outcome with the requests it recorded. Responses are
// scripted before the fetch starts, because a hop may be asked for at once. Where a redirect leads
// away from that server, a bare listener takes the place of the destination and tells whether it
// was contacted.
struct RedirectCase
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores, as GoogleTest demands.
    const char* name;
    const char* from;
    const char* location;
    const char* target;   // empty: refused
};

void PrintTo (const RedirectCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<RedirectCase> redirectCases {
    { "HttpToHttps", "http://a.example/x.bin", "https://b.example/y.bin", "https://b.example/y.bin" },
    { "HttpsToHttps", "https://a.example/x.bin", "https://b.example:8443/y.bin", "https://b.example:8443/y.bin" },
    { "HttpToHttp", "http://a.example/x.bin", "http://b.example/y.bin", "http://b.example/y.bin" },
    { "UpperCaseScheme", "http://a.example/x.bin", "HTTPS://b.example/y.bin", "HTTPS://b.example/y.bin" },
    { "HttpsToHttp", "https://a.example/x.bin", "http://b.example/y.bin", "" },
    { "HttpsToHttpUpperCase", "https://a.example/x.bin", "HTTP://b.example/y.bin", "" },
    { "Ftp", "http://a.example/x.bin", "ftp://b.example/y.bin", "" },
    { "File", "https://a.example/x.bin", "file:///etc/passwd", "" },
    { "OtherScheme", "http://a.example/x.bin", "gopher://b.example/", "" },
    { "NoHost", "http://a.example/x.bin", "http:///y.bin", "" },
    { "Empty", "http://a.example/x.bin", "", "" },
    { "HeaderInjection", "http://a.example/x.bin", "/y.bin\r\nX: 1", "" },
    { "AbsolutePath", "https://a.example:8443/fw/x.bin?v=1", "/other/y.bin", "https://a.example:8443/other/y.bin" },
    { "RelativePath", "http://a.example/fw/x.bin", "y.bin", "http://a.example/fw/y.bin" },
    { "RelativeToTheHostOnly", "http://a.example", "y.bin", "http://a.example/y.bin" },
    { "SchemeRelativeKeepsHttps", "https://a.example/x.bin", "//b.example/y.bin", "https://b.example/y.bin" },
    { "SchemeRelativeKeepsHttp", "http://a.example/x.bin", "//b.example/y.bin", "http://b.example/y.bin" },
    { "QueryOnly", "http://a.example/fw/x.bin?v=1", "?v=2", "http://a.example/fw/x.bin?v=2" },
    { "SpacesEscaped", "http://a.example/fw/x.bin", "new image.bin", "http://a.example/fw/new%20image.bin" },
    { "FromAnotherScheme", "ftp://a.example/x.bin", "http://b.example/y.bin", "" },
};

class RedirectTargets : public ::testing::TestWithParam<RedirectCase>
{
};
} // namespace

TEST_P (RedirectTargets, StayOnHttpOrHttpsAndNeverLeaveHttps)
{
    const auto& c = GetParam();
    EXPECT_EQ (HttpFetch::redirectTarget (c.from, c.location), juce::String (c.target));
}

INSTANTIATE_TEST_SUITE_P (Hops, RedirectTargets, ::testing::ValuesIn (redirectCases),
                          [] (const auto& param) { return std::string (param.param.name); });

namespace
{
/** A plain TCP listener on the loopback that only notes whether anyone connected. */
struct ConnectionWatcher
{
    // Port 0 lets the system pick a free port. A constructor cannot return failure, so the tests
    // assert listening before they use port().
    ConnectionWatcher() { listening = socket.createListener (0, "127.0.0.1"); }

    int port() const { return socket.getBoundPort(); }

    /** Whether a connection arrives within the time (it is closed at once). */
    bool connected (int timeoutMs)
    {
        // The result is 1 when ready, 0 on time-out and -1 on error. Without this wait the accept
        // below would block for as long as nobody connects.
        if (socket.waitUntilReady (true, timeoutMs) != 1)
            return false;
        std::unique_ptr<juce::StreamingSocket> c (socket.waitForNextConnection());
        return c != nullptr;
    }

    juce::StreamingSocket socket;
    bool listening = false;
};

struct Fetched
{
    bool ok;
    std::string body;
};

Fetched fetch (const juce::String& address)
{
    HttpFetch::Options options;
    options.connectTimeoutMs = 1000;
    HttpFetch f (juce::URL (address), options);
    // An EXPECT, since GoogleTest's fatal assertions need a function that returns void; after a
    // time-out the result is still read and returned.
    EXPECT_TRUE (f.waitUntilDone (10000));
    return { f.succeeded(), std::string (static_cast<const char*> (f.getBody().getData()), f.getBody().getSize()) };
}
} // namespace

TEST (HttpFetchRedirects, RelativeHopsAreFollowedToTheBody)
{
    HttpTestServer server;
    server.setResponse ("/fw/a.bin", Response::redirect (302, "/moved/b.bin"));
    // Relative to /moved/b.bin, the address that sent it, this means /moved/c.bin; resolved
    // against the first address it would be /fw/c.bin, which has no response scripted.
    server.setResponse ("/moved/b.bin", Response::redirect (307, "c.bin"));
    server.setResponse ("/moved/c.bin", Response::ok ("the image"));

    const auto result = fetch (server.url ("/fw/a.bin"));
    EXPECT_TRUE (result.ok);
    EXPECT_EQ (result.body, "the image");
    EXPECT_EQ (server.requestLines(),
               (std::vector<std::string> { "GET /fw/a.bin HTTP/1.1", "GET /moved/b.bin HTTP/1.1", "GET /moved/c.bin HTTP/1.1" }));
}

TEST (HttpFetchRedirects, TheLocationIsReadWhereverItStandsAmongTheHeaders)
{
    using Place = Response::Place;
    for (const auto place : { Place::first, Place::middle, Place::last })
    {
        SCOPED_TRACE ((int) place);
        HttpTestServer server;
        server.setResponse ("/a", Response::redirect (302, "/b", place));
        server.setResponse ("/b", Response::redirect (307, server.url ("/c").toStdString(), place));
        server.setResponse ("/c", Response::ok ("moved twice"));

        testsupport::DebugCapture debug;
        const auto result = fetch (server.url ("/a"));
        EXPECT_TRUE (result.ok);
        EXPECT_EQ (result.body, "moved twice");
        EXPECT_EQ (server.requestLines(), (std::vector<std::string> { "GET /a HTTP/1.1", "GET /b HTTP/1.1", "GET /c HTTP/1.1" }));
        // A followed redirect writes no debug line. The message after << is evaluated only on
        // failure, so front() is not called on an empty list.
        EXPECT_TRUE (debug.lines().empty()) << debug.lines().front();
    }
}

TEST (HttpFetchRedirects, AtMostFiveHops)
{
    for (const int hops : { 5, 6 })
    {
        SCOPED_TRACE (hops);
        HttpTestServer server;
        // With 5 hops /r0 to /r4 redirect and /r5 holds the body; with 6 the body moves to /r6,
        // one hop beyond the limit. The counts must stand at and just above maxRedirects for both
        // outcomes to be tested.
        for (int i = 0; i < hops; ++i)
            server.setResponse ("/r" + std::to_string (i), Response::redirect (301, "/r" + std::to_string (i + 1)));
        server.setResponse ("/r" + std::to_string (hops), Response::ok ("end"));

        testsupport::DebugCapture debug;
        const auto result = fetch (server.url ("/r0"));
        EXPECT_EQ (result.ok, hops <= HttpFetch::maxRedirects);
        EXPECT_EQ (server.requestsFor ("/r" + std::to_string (hops)).size(), hops <= HttpFetch::maxRedirects ? 1u : 0u);
    }
}

TEST (HttpFetchRedirects, ARefusedHopOpensNothingAndSaysWhy)
{
    ConnectionWatcher elsewhere;
    ASSERT_TRUE (elsewhere.listening);
    const auto port = juce::String (elsewhere.port());

    for (const auto& location : { "ftp://127.0.0.1:" + port + "/x.bin", juce::String ("file:///etc/hostname"),
                                  "gopher://127.0.0.1:" + port + "/" })
    {
        SCOPED_TRACE (location);
        HttpTestServer server;
        server.setResponse ("/a.bin", Response::redirect (302, location.toStdString()));

        testsupport::DebugCapture debug;
        EXPECT_FALSE (fetch (server.url ("/a.bin")).ok);
        // The fetch has ended, but a connection it made would still be queued on the listener, so
        // a short wait suffices. The file address has no port to watch; for it the failure and the
        // debug line are the evidence.
        EXPECT_FALSE (elsewhere.connected (300)) << "the refused address was opened";
        EXPECT_TRUE (debug.contains (("Error: HTTP redirect refused: " + server.url ("/a.bin") + " -> " + location).toStdString()));
    }
}

TEST (HttpFetchRedirects, AHopUpToHttpsIsTaken)
{
    // No TLS here: that the https address is opened at all shows the hop was allowed.
    ConnectionWatcher secure;
    ASSERT_TRUE (secure.listening);
    HttpTestServer server;
    server.setResponse ("/a.bin", Response::redirect (302, "https://127.0.0.1:" + std::to_string (secure.port()) + "/a.bin"));

    HttpFetch::Options options;
    options.connectTimeoutMs = 1000;
    // Not fetch(), which returns only after the transfer ends: here the listener has to accept and
    // close the connection while the transfer runs, so that the TLS handshake fails instead of
    // waiting for an answer.
    HttpFetch f (juce::URL (server.url ("/a.bin")), options);
    EXPECT_TRUE (secure.connected (5000));
    EXPECT_TRUE (f.waitUntilDone (10000));
    EXPECT_FALSE (f.succeeded());
}
