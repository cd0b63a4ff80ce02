// The release feed fetched from two loopback addresses at once, and its reading.

#include "tests/app/update/FeedServer.h"
#include "tests/support/DebugCapture.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace updatetest;

namespace
{
/** Far below the minute a held-back server waits, far above any deadline here: a fetch that
    took this long waited for a server, however loaded the machine. */
constexpr juce::uint32 waitedForAHeldBackServer = 30000;

Response delayed (Response r, int ms)
{
    r.delayMs = ms;
    return r;
}

Response stalled (Response r, int afterBytes)
{
    r.stallAfterBytes = afterBytes;
    return r;
}

Response truncated (Response r)
{
    r.declaredLength = (int64_t) r.body.size() * 2;
    return r;
}

std::string nested (int depth)
{
    return "{\"products\":" + std::string ((size_t) depth, '[') + std::string ((size_t) depth, ']') + "}";
}

/** The line with "MAIN" and "MIRROR" replaced by the feed's two addresses. */
std::string withAddresses (std::string line, const FeedServer& feed)
{
    for (auto [tag, path] : { std::pair<std::string, std::string> { "MAIN", mainPath }, { "MIRROR", mirrorPath } })
        if (auto at = line.find (tag); at != std::string::npos)
            line.replace (at, tag.size(), feed.server.url (path).toStdString());
    return line;
}

struct FeedCase
{
    const char* name;
    Response main, mirror;
    const char* product;
    int releaseNumber;          // 0xffff: no release
    const char* version;
    std::vector<std::string> diagnostics;  // lines with "MAIN" and "MIRROR" for the addresses
    bool mainClosedByClient = false;
};

std::vector<FeedCase> feedCases()
{
    // Made when the cases are, not at static initialisation (the framework's debug build
    // tracks its streams from a static of its own).
    const auto goodMain = Response::ok (feedJson ("KIV 16", "2.0.0", 0x200), "application/json");
    const auto goodMirror = Response::ok (feedJson ("KIV 16", "1.9.0", 0x190), "application/json");
    const auto down = Response::withStatus (404, "gone");

    auto huge = std::string (2 << 20, ' ');
    huge.replace (0, 2, "{}");

    return {
        { "MirrorFirstWhileMainIsDelayed", delayed (goodMain, 60000), delayed (goodMirror, 200), "KIV 16", 0x190, "1.9.0",
          { "Updare URL: MIRROR succeeded" }, true },
        { "MainNotJson", Response::ok ("<html>"), delayed (goodMirror, 300), "KIV 16", 0x190, "1.9.0",
          { "Error: Updare URL: MAIN:  parsing failed", "Updare URL: MIRROR succeeded" } },
        { "MainWithoutProducts", Response::ok ("{\"items\":[]}"), delayed (goodMirror, 300), "KIV 16", 0x190, "1.9.0",
          { "Error: Updare URL: MAIN:  parsing failed", "Updare URL: MIRROR succeeded" } },
        { "Main404", down, delayed (goodMirror, 300), "KIV 16", 0x190, "1.9.0",
          { "Error: Updare URL: MAIN:  failed with error", "Updare URL: MIRROR succeeded" } },
        { "MainStalls", stalled (goodMain, 10), delayed (goodMirror, 300), "KIV 16", 0x190, "1.9.0",
          { "Updare URL: MIRROR succeeded" }, true },
        { "BothDown", down, down, "KIV 16", 0xffff, "",
          { "Error: Updare URL: MAIN:  failed with error", "Error: Updare URL: MIRROR:  failed with error" } },
        { "BothStall", stalled (goodMain, 10), delayed (goodMirror, 60000), "KIV 16", 0xffff, "", {} },
        { "TruncatedFeed", truncated (goodMain), down, "KIV 16", 0xffff, "",
          { "Error: Updare URL: MAIN:  failed with error" } },
        { "FeedOverOneMebibyte", Response::ok (huge), down, "KIV 16", 0xffff, "", {} },
        { "DeeplyNested", Response::ok (nested (10000)), down, "KIV 16", 0xffff, "",
          { "Error: Updare URL: MAIN:  parsing failed" } },
        { "ProductNameInAnotherCase", goodMain, down, "kiv 16", 0x200, "2.0.0", {} },
        { "NoReleaseNumber", Response::ok (feedJson ("KIV 16", "3.0", {})), down, "KIV 16", 0, "3.0", {} },
        { "ReleaseNumberCutTo16Bits", Response::ok (feedJson ("KIV 16", "7.0", 70000)), down, "KIV 16", 4464, "7.0", {} },
        { "OtherProduct", goodMain, down, "KIV 8", 0xffff, "", {} },
    };
}

void PrintTo (const FeedCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReleaseFeedFetch : public ::testing::TestWithParam<FeedCase>
{
};
} // namespace

TEST_P (ReleaseFeedFetch, FirstReadableFeedWinsWithinTheDeadline)
{
    const auto& c = GetParam();
    // The connection limit (also curl's stall limit) is far away, so only the deadline or the
    // server ends a transfer; a server that holds back does so for a minute or for ever.
    const int deadlineMs = 3000;
    FeedServer feed (10000, deadlineMs);
    feed.server.setResponse (mainPath, c.main);
    feed.server.setResponse (mirrorPath, c.mirror);
    testsupport::DebugCapture debug;

    const auto started = juce::Time::getMillisecondCounter();
    const auto release = findLatestRelease (c.product, "firmware");
    const auto elapsed = juce::Time::getMillisecondCounter() - started;

    EXPECT_EQ (ReleaseFeed::releaseNumberOf (release), c.releaseNumber);
    EXPECT_EQ (ReleaseFeed::versionOf (release), juce::String (c.version));
    EXPECT_LT (elapsed, (juce::uint32) waitedForAHeldBackServer) << "the fetch waited for an address past the winner or the deadline";

    for (const auto& line : c.diagnostics)
        EXPECT_TRUE (debug.contains (withAddresses (line, feed))) << withAddresses (line, feed);

    // The main address's transfer is cancelled: its connection closed early (or, on a
    // loaded machine, never made before the mirror won).
    if (c.mainClosedByClient && ! feed.server.requestsFor (mainPath).empty())
    {
        EXPECT_TRUE (feed.server.waitForClientClose (mainPath, 30000));
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, ReleaseFeedFetch, ::testing::ValuesIn (feedCases()),
                          [] (const auto& param) { return std::string (param.param.name); });

TEST (ReleaseFeed, PublicFunctionsWhenNoAddressAnswers)
{
    FeedServer feed (1000, 2000);
    feed.server.setResponse (mainPath, Response::withStatus (500));
    feed.server.setResponse (mirrorPath, Response::withStatus (503));

    EXPECT_TRUE (fetchProductFeed().isVoid());
    EXPECT_EQ (getLatestDeviceReleaseNumber ("KIV 16", "firmware"), 0xffff);
    EXPECT_EQ (getLatestVersion ("KIV 16", "firmware"), juce::String());
    EXPECT_EQ (downloadLatestRelease ("KIV 16", "firmware", juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName()),
               juce::String());
}

TEST (ReleaseFeed, AnAddressThatIsNotHttpIsSkipped)
{
    FeedServer feed;
    feed.serveFeed (feedJson ("KIV 4", "1.2.3", 0x123));
    auto settings = ReleaseFeed::getSettings();
    settings.addresses.set (0, "file:///etc/hostname");
    ReleaseFeed::setSettings (settings);
    testsupport::DebugCapture debug;

    EXPECT_EQ (getLatestVersion ("KIV 4", "firmware"), "1.2.3");
    EXPECT_TRUE (debug.contains ("Error: Updare URL: file:///etc/hostname:  failed with no task"));
}

TEST (ReleaseFeed, ReadsTheFirstMatchingComponentAcrossProducts)
{
    // The first product of the name lacks the component; the second has it.
    const auto feed = ReleaseFeed::parse (R"({"products":[
        {"name":"KIV 8","components":[{"name":"dsp","latest_release":{"version":"x"}}]},
        {"name":"Kiv 8","components":[{"name":"firmware","latest_release":"not an object"},
                                       {"name":"firmware","latest_release":{"version":"1.1","device_release_number":273}}]}]})");

    const auto release = ReleaseFeed::findRelease (feed, "KIV 8", "firmware");
    EXPECT_EQ (ReleaseFeed::versionOf (release), "1.1");
    EXPECT_EQ (ReleaseFeed::releaseNumberOf (release), 273);
    // The component name is compared with the feed's in lower case, unchanged itself.
    EXPECT_TRUE (ReleaseFeed::findRelease (feed, "KIV 8", "Firmware").isVoid());
    EXPECT_TRUE (ReleaseFeed::parse ("[1,2]").isVoid());
    EXPECT_TRUE (ReleaseFeed::parse ("{\"products\":{}}").isVoid());
    // 64 levels with the root object, 65 refused.
    EXPECT_FALSE (ReleaseFeed::parse (nested (63)).isVoid());
    EXPECT_TRUE (ReleaseFeed::parse (nested (64)).isVoid());
    EXPECT_FALSE (ReleaseFeed::parse ("{\"products\":[],\"x\":\"" + std::string (100, '[') + "\"}").isVoid());
}

TEST (ReleaseFeed, RefusesTextTheFrameworkParserMisreads)
{
    const std::string good = R"({"products":[],"n":123456789012345678,"d":1.5e300})";
    EXPECT_FALSE (ReleaseFeed::parse (good.data(), good.size()).isVoid());

    for (std::string bad : { std::string (R"({"products":[],"n":1234567890123456789})"),   // overflows 64 bits
                             std::string (R"({"products":[],"d":1e0000000001})"),          // exponent overflows an int
                             std::string ("{\"products\":[]}\0[[[", 17),                   // text after a zero byte
                             std::string ("{\"products\":[],\"x\":\"\xff\"}") })         // not UTF-8
        EXPECT_TRUE (ReleaseFeed::parse (bad.data(), bad.size()).isVoid()) << bad;
}

TEST (ReleaseFeed, HostileFeedsAreRefusedAndOnlyIntegersInRangeAreCut)
{
    const auto withRelease = [] (const std::string& release) {
        return R"({"products":[{"name":"KIV 8","components":[{"name":"firmware","latest_release":{"version":"1.0",)" + release + "}}]}]}";
    };

    // Refused whole: the parser or a reader would meet undefined behaviour.
    for (const auto& bad : { withRelease (R"("device_release_number":700001e999)"),
                             withRelease (R"("device_release_number":-1e999)"),
                             withRelease (R"("device_release_number":1,"device_release_number":2)"),
                             withRelease (R"("k":["1e9999999999"],"k":[0.0])"),
                             std::string (R"({"products":[],"products":[]})") })
    {
        EXPECT_TRUE (ReleaseFeed::parse (bad).isVoid()) << bad;
        EXPECT_TRUE (ReleaseFeed::parse (bad.data(), bad.size()).isVoid()) << bad;
    }

    struct NumberCase
    {
        const char* literal;
        int releaseNumber;
    };
    const NumberCase numbers[] = {
        { "70000", 4464 },     { "70000.0", 4464 },  { "7e4", 4464 },      { "-1", 0xffff },
        { "9.2e18", 0 },       { "-9.2e18", 0 },     // within the 64-bit range: cut
        { "9.3e18", 0xffff },  { "-9.3e18", 0xffff }, { "1.5e300", 0xffff }, { "-1.5e300", 0xffff }, // beyond it: no release told
    };
    for (const auto& n : numbers)
    {
        const auto feed = ReleaseFeed::parse (withRelease (std::string ("\"device_release_number\":") + n.literal));
        ASSERT_FALSE (feed.isVoid()) << n.literal;
        EXPECT_EQ (ReleaseFeed::releaseNumberOf (ReleaseFeed::findRelease (feed, "KIV 8", "firmware")), n.releaseNumber) << n.literal;
    }
}

TEST (ReleaseFeed, ImageFileNames)
{
    const std::vector<std::pair<const char*, const char*>> cases {
        { "http://h/fw/kiv16-2.0.bin", "kiv16-2.0.bin" },
        { "http://h/fw/a%20b.bin", "a b.bin" },
        { "http://h/fw/a%2Fb.bin", "b.bin" },
        { "http://h/fw/a%5Cb.bin", "firmware.bin" },
        { "http://h/fw/..", "firmware.bin" },
        { "http://h/fw/%2E%2E", "firmware.bin" },
        { "http://h/fw/%2e", "firmware.bin" },
        { "http://h/fw/", "firmware.bin" },
        { "http://h/fw/.", "firmware.bin" },
        { "http://h/fw/a%0Ab.bin", "firmware.bin" },
        { "http://h/fw/%2F..", "firmware.bin" },
        { "http://h/fw/a%FFb.bin", "firmware.bin" },      // not UTF-8
        { "http://h/fw/a%C0%92b.bin", "firmware.bin" },   // an overlong control character
        { "http://h/fw/a+b.bin", "a b.bin" },
    };

    for (auto [address, name] : cases)
        EXPECT_EQ (ReleaseFeed::imageFileNameFor (address), juce::String (name)) << address;
}

TEST (ReleaseFeed, TheDeadlineHoldsWhileBothAddressesStall)
{
    // curl's own stall limit (the connection time-out, 40 s) is far away: only the deadline ends it.
    FeedServer feed (40000, 1000);
    auto stalling = Response::ok (feedJson ("KIV 16", "2.0.0", 0x200));
    stalling.stallAfterBytes = 10;
    feed.server.setResponse (mainPath, stalling);
    stalling.stallAfterBytes = -1;
    stalling.delayMs = 60000;
    feed.server.setResponse (mirrorPath, stalling);

    const auto started = juce::Time::getMillisecondCounter();
    EXPECT_TRUE (fetchProductFeed().isVoid());
    const auto elapsed = juce::Time::getMillisecondCounter() - started;
    EXPECT_GE (elapsed, 990u);
    EXPECT_LT (elapsed, waitedForAHeldBackServer) << "the cancelled transfers end away from the caller";
}

namespace
{
struct EndCase
{
    const char* name;
    bool cancelled;                  // else the deadline ends the check
    std::vector<std::string> lines;  // with "MAIN" and "MIRROR" for the addresses
    const char* neverWritten;        // no line holds this
};

void PrintTo (const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

const std::vector<EndCase> feedEndCases {
    { "Cancelled", true, { "Updare URL: MAIN:  cancelled", "Updare URL: MIRROR:  cancelled" }, "Error:" },
    { "Deadline", false, { "Error: Updare URL: MAIN:  failed with error", "Error: Updare URL: MIRROR:  failed with error" }, "cancelled" },
};

class FeedCheckEnds : public ::testing::TestWithParam<EndCase>
{
};
} // namespace

TEST_P (FeedCheckEnds, ACancelIsNoErrorButTheDeadlineIs)
{
    const auto& c = GetParam();
    // Neither address answers for minutes: only the user's cancel or the deadline ends the check.
    FeedServer feed (10000, c.cancelled ? 600000 : 1000);
    feed.server.setResponse (mainPath, delayed (Response::ok (feedJson ("KIV 16", "2.0.0", 0x200)), 600000));
    feed.server.setResponse (mirrorPath, delayed (Response::ok (feedJson ("KIV 16", "2.0.0", 0x200)), 600000));
    testsupport::DebugCapture debug;

    std::atomic<bool> ended { false };
    juce::var result ("not fetched");
    JobOnThread check ([&] { result = fetchProductFeed(); ended = true; });
    if (c.cancelled)
    {
        ASSERT_TRUE (waitUntil ([&] { return feed.server.requests().size() == 2; }));
        check.signalThreadShouldExit();
    }
    ASSERT_TRUE (waitUntil ([&] { return ended.load(); }));

    EXPECT_TRUE (result.isVoid());
    for (const auto& line : c.lines)
        EXPECT_TRUE (debug.contains (withAddresses (line, feed))) << withAddresses (line, feed);
    for (const auto& line : debug.lines())
        EXPECT_EQ (line.find (c.neverWritten), std::string::npos) << line;
}

INSTANTIATE_TEST_SUITE_P (Ends, FeedCheckEnds, ::testing::ValuesIn (feedEndCases),
                          [] (const auto& param) { return std::string (param.param.name); });
