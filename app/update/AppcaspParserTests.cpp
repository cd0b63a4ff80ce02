/*
 * Checks the appcast parser's two text-level functions against fixed data: a table of version
 * pairs for the comparison, and two embedded feeds for the search for the newest release. runTest
 * drives both parts, and each opens its own named test before its first expectation, as the
 * framework needs. The feeds go through the framework's XML reader directly, so parseAppcast is
 * not exercised here.
 */
#include "app/update/AppcaspParserTests.h"

#include "app/update/AppcastParser.h"

namespace
{
// One item only: the scan takes it without any comparison, as there is no newest item yet.
const char* const oneReleaseAppcast = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle" xmlns:dc="http://purl.org/dc/elements/1.1/">
  <channel>
    <title>KIV Control Panel</title>
    <link>https://updates.example.invalid/kiv/appcast.xml</link>
    <description>Most recent changes with links to updates.</description>
    <language>en</language>
    <item>
      <title>Version 2.0</title>
      <description>First release of the 2 series.</description>
      <pubDate>Mon, 02 Mar 2026 10:00:00 +0000</pubDate>
      <enclosure url="https://updates.example.invalid/kiv/kiv-2.0.msi" sparkle:version="2.0" length="1623481" type="application/octet-stream" sparkle:dsaSignature="MC0CFQCeWVcGmDMcJW0P" />
    </item>
  </channel>
</rss>
)";

// The newer release stands last, so a search that simply took the first item would give 2.0 and
// fail.
const char* const twoReleasesAppcast = R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle" xmlns:dc="http://purl.org/dc/elements/1.1/">
  <channel>
    <title>KIV Control Panel</title>
    <link>https://updates.example.invalid/kiv/appcast.xml</link>
    <description>Most recent changes with links to updates.</description>
    <language>en</language>
    <item>
      <title>Version 2.0</title>
      <description>First release of the 2 series.</description>
      <pubDate>Mon, 02 Mar 2026 10:00:00 +0000</pubDate>
      <enclosure url="https://updates.example.invalid/kiv/kiv-2.0.msi" sparkle:version="2.0" length="1623481" type="application/octet-stream" sparkle:dsaSignature="MC0CFQCeWVcGmDMcJW0P" />
    </item>
    <item>
      <title>Version 2.1</title>
      <description>Fixes.</description>
      <pubDate>Mon, 06 Apr 2026 10:00:00 +0000</pubDate>
      <enclosure url="https://updates.example.invalid/kiv/kiv-2.1.msi" sparkle:version="2.1" length="1631002" type="application/octet-stream" sparkle:dsaSignature="MC0CFBfeX4EF0w3Ki4PS" />
    </item>
  </channel>
</rss>
)";
} // namespace

AppcaspParserTests::AppcaspParserTests()
    : juce::UnitTest (testName, {})
{
}

AppcaspParserTests::~AppcaspParserTests() = default;

void AppcaspParserTests::runTest()
{
    testVersionComparison();
    testLatestVersion();
}

void AppcaspParserTests::testVersionComparison()
{
    beginTest ("isVersionNumberGreater");

    // The expected value is -1 when the first version is greater, 1 when the second is, and 0 when
    // they are equal.
    struct Case { const char* first; const char* second; int expected; };
    // The rows cover a greater, a smaller and an equal first version, with "v", "V" or no prefix,
    // also mixed within a pair. For "1.1.0" against "v1.1.1" the prefix drops out, the first two
    // components tie, and 0 < 1 in the third gives 1.
    const Case cases[] = {
        { "v1.0.0", "v0.0.1", -1 }, { "1.0.0", "0.0.1", -1 }, { "V1.0.0", "V0.0.1", -1 }, { "v1.0.1", "v1.0.0", -1 }, { "1.1.1", "v1.1.0", -1 },
        { "v0.0.1", "v1.0.0", 1 },  { "0.0.1", "1.0.0", 1 },  { "V0.0.1", "V1.0.0", 1 },  { "v1.0.0", "v1.0.1", 1 },  { "1.1.0", "v1.1.1", 1 },
        { "v0.0.1", "v0.0.1", 0 },  { "1.0.0", "1.0.0", 0 },  { "1.0.0", "V1.0.0", 0 },
    };

    // The message names the pair, since all rows share one expectation and a failure would not
    // show which row it came from.
    for (const auto& c : cases)
        expectEquals (isVersionNumberGreater (c.first, c.second), c.expected,
                      juce::String (c.first) + " against " + c.second);
}

void AppcaspParserTests::testLatestVersion()
{
    // Parsed at each run rather than kept: the instance is created during static
    // initialisation, before the framework may parse, and outlives its leak checks.
    beginTest ("getLatestVersionNumber");
    const auto oneRelease = juce::XmlDocument::parse (oneReleaseAppcast);
    const auto twoReleases = juce::XmlDocument::parse (twoReleasesAppcast);
    // The text must match the sparkle:version attribute exactly; the item's title, "Version 2.0",
    // plays no part.
    expect (getLatestVersionNumber (oneRelease.get()) == "2.0", {});
    // 2.1 against 2.0 gives -1, so the second item replaces the first.
    expect (getLatestVersionNumber (twoReleases.get()) == "2.1", {});
}
