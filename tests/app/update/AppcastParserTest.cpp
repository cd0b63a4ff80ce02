/*
 * Checks how an appcast becomes a latest version number, in three layers: comparing two versions,
 * choosing the newest item of a parsed document, and turning raw bytes into a document. The first
 * tests hand XML straight to the framework's parser, so the choice of item is tested apart from
 * the byte checks. The later ones go through parseAppcast(), which answers null for input it
 * refuses, and pass its result on to getLatestVersionNumber(). Debug output is captured where a
 * diagnostic, or silence, is part of the expected result.
 */
#include "app/update/AppcastParser.h"
#include "app/update/AppcaspParserTests.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/RepeatedText.h"

#include <gtest/gtest.h>

using testsupport::repeated;

namespace
{
struct VersionCase
{
    const char* first;
    const char* second;
    // The sign runs against the usual compare convention: -1 means the first version is greater, 1
    // means the second is, and 0 means neither.
    int expected;
};

class VersionComparison : public ::testing::TestWithParam<VersionCase> {};

// Pairs appear in both directions because swapping the arguments does not simply flip the sign:
// "1.0" against "1.0.1" gives 0, but "1.0.1" against "1.0" gives -1. A component that is missing
// or not a number counts as 0. 4294967297 is one more than 2 to the power of 32, so a 32-bit wrap
// would turn it into 1 and make it lose to 2.
const VersionCase versionCases[] = {
    // The built-in test's table.
    { "v1.0.0", "v0.0.1", -1 }, { "1.0.0", "0.0.1", -1 }, { "V1.0.0", "V0.0.1", -1 }, { "v1.0.1", "v1.0.0", -1 },
    { "1.1.1", "v1.1.0", -1 }, { "v0.0.1", "v1.0.0", 1 }, { "0.0.1", "1.0.0", 1 }, { "V0.0.1", "V1.0.0", 1 },
    { "v1.0.0", "v1.0.1", 1 }, { "1.1.0", "v1.1.1", 1 }, { "v0.0.1", "v0.0.1", 0 }, { "1.0.0", "1.0.0", 0 },
    { "1.0.0", "V1.0.0", 0 },
    // Components compare as numbers, only as many as the first version has.
    { "v2", "1.9.9", -1 }, { "2.0", "2.0.0", 0 }, { "2.0.0", "2.0", 0 }, { "1.10", "1.9", -1 }, { "1.9", "1.10", 1 },
    { "1.0", "1.0.1", 0 }, { "1.0.1", "1.0", -1 }, { "1.x", "1.0", 0 }, { "", "1.0", 0 }, { "1.0", "", -1 },
    // A long run of digits stays greater than any short number instead of wrapping round.
    { "1.123456789012345678901234567890", "1.2147483647", -1 },
    { "1.2147483647", "1.123456789012345678901234567890", 1 },
    { "4294967297", "2", -1 },
    // The most negative int, and beyond it, without overflow.
    { "1.-2147483648", "1.0", 1 }, { "1.-2147483648", "1.-2147483648", 0 },
    { "-99999999999999999999999", "0", 1 }, { "1.-1", "1", 1 },
};

TEST_P (VersionComparison, GivesTheExpectedOrder)
{
    const auto& c = GetParam();
    EXPECT_EQ (isVersionNumberGreater (c.first, c.second), c.expected) << c.first << " against " << c.second;
}

INSTANTIATE_TEST_SUITE_P (Table, VersionComparison, ::testing::ValuesIn (versionCases));

// The items go in as raw XML, and text that is not well formed makes the result null. The caller
// owns the document.
std::unique_ptr<juce::XmlElement> appcast (const juce::String& items)
{
    return juce::XmlDocument::parse (R"(<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle"><channel><title>KIV</title>)"
                                     + items + "</channel></rss>");
}

// The version is put into the attribute unescaped, so it must not hold a quote, an ampersand or a
// less-than sign.
juce::String item (const juce::String& version)
{
    return R"(<item><title>r</title><enclosure url="https://example.invalid/x.msi" sparkle:version=")" + version + R"(" length="1"/></item>)";
}

struct AppcastCase
{
    const char* name;
    const char* document;
    const char* latest;
    // Null means that not a single line may be written, which is stricter than not checking the
    // output.
    const char* diagnostic;
};

class AppcastDocuments : public ::testing::TestWithParam<AppcastCase> {};

// An item without an enclosure ranks like version 0. Against "0" it is equal and, being first,
// stays the newest, so no release is found; against "0.1" it loses. An enclosure without a version
// does count as a release, so it gives empty text without a diagnostic.
const AppcastCase appcastCases[] = {
    { "not rss", R"(<feed><channel><item><enclosure sparkle:version="1.0"/></item></channel></feed>)", "", "getLatestVersionNumber: RSS tag not found" },
    { "no channel", R"(<rss xmlns:sparkle="x"><item><enclosure sparkle:version="1.0"/></item></rss>)", "", "getLatestVersionNumber: Channel not found" },
    { "no item", R"(<rss xmlns:sparkle="x"><channel><title>t</title></channel></rss>)", "", "getLatestVersionNumber: No items found" },
    { "newest without enclosure", R"(<rss xmlns:sparkle="x"><channel><item><title>only</title></item></channel></rss>)", "", "getLatestVersionNumber: Latest release not found" },
    { "first of equals without enclosure", R"(<rss xmlns:sparkle="x"><channel><item/><item><enclosure sparkle:version="0"/></item></channel></rss>)", "", "getLatestVersionNumber: Latest release not found" },
    { "enclosure without version", R"(<rss xmlns:sparkle="x"><channel><item><enclosure url="u"/></item></channel></rss>)", "", nullptr },
    { "items without enclosure lose to any release", R"(<rss xmlns:sparkle="x"><channel><item/><item><enclosure sparkle:version="0.1"/></item><item/></channel></rss>)", "0.1", nullptr },
};

TEST_P (AppcastDocuments, GiveTheirLatestVersionOrADiagnostic)
{
    const auto& c = GetParam();
    // Must exist before the call below, or the diagnostic would be missed.
    testsupport::DebugCapture capture;
    auto root = juce::XmlDocument::parse (c.document);
    // A null root would also give an empty version, so a typing error in the table could pass as
    // an expected empty result.
    ASSERT_NE (root, nullptr) << c.name;

    EXPECT_EQ (getLatestVersionNumber (root.get()), juce::String (c.latest)) << c.name;
    if (c.diagnostic != nullptr)
        EXPECT_EQ (capture.lines(), std::vector<std::string> { c.diagnostic }) << c.name;
    else
        EXPECT_TRUE (capture.lines().empty()) << c.name;
}

INSTANTIATE_TEST_SUITE_P (Table, AppcastDocuments, ::testing::ValuesIn (appcastCases));

TEST (Appcast, NoDocumentGivesEmptyTextSilently)
{
    testsupport::DebugCapture capture;
    EXPECT_EQ (getLatestVersionNumber (nullptr), juce::String());
    EXPECT_TRUE (capture.lines().empty());
}

// The expected text is the version as written, "v" included. In the last case "1" against "1.-1"
// compares one component and is equal, so "1.-1" stays; then "1.0" against "1.-1" compares 0 with
// -1 and wins.
TEST (Appcast, TheGreatestVersionWinsWhateverTheOrder)
{
    const struct { juce::StringArray versions; const char* latest; } cases[] = {
        { { "1.0", "2.1", "2.0" }, "2.1" },
        { { "v1.9.9", "v1.10", "1.2" }, "v1.10" },
        { { "3.0", "1.0", "2.0", "10" }, "10" },
        // A later item replaces the newest so far only when it compares greater against it:
        // "1.0.1" is above "1.0" (though "1.0" equals "1.0.1"), and the first of equals stays.
        { { "1.0", "1.0.1" }, "1.0.1" },
        { { "1.0.1", "1.0" }, "1.0.1" },
        { { "2.0", "v2.0", "2.0.0" }, "2.0" },
        // Versions the comparison cannot order ("1" equals "1.0", "1.0" is above "1.-1").
        { { "1", "1.0", "1.-1" }, "1" },
        { { "1.-1", "1", "1.0" }, "1.0" },
    };

    for (const auto& c : cases)
    {
        // The items keep the order of the list, which matters wherever two versions compare equal.
        juce::String items;
        for (const auto& v : c.versions)
            items += item (v);
        // The temporary document lives until the end of this statement, so the raw pointer stays
        // valid during the call.
        EXPECT_EQ (getLatestVersionNumber (appcast (items).get()), juce::String (c.latest)) << c.versions.joinIntoString (" ");
    }
}

TEST (Appcast, TheBuiltInTestIsRegisteredAndPasses)
{
    // The framework lists each UnitTest object that exists, so the search succeeds only while the
    // built-in test's object is alive in this program.
    juce::UnitTest* builtIn = nullptr;
    for (auto* test : juce::UnitTest::getAllTests())
        if (test->getName() == AppcaspParserTests::testName)
            builtIn = test;
    ASSERT_NE (builtIn, nullptr) << "the built-in test registers itself with the framework";
    EXPECT_EQ (builtIn->getCategory(), juce::String());

    juce::UnitTestRunner runner;
    // Failures are then only counted in the results, where the checks below find them, instead of
    // also triggering the framework's assertion.
    runner.setAssertOnFailure (false);
    runner.runTests ({ builtIn });

    // The framework makes one result for each beginTest() call. The count is asserted first
    // because the indexes 0 and 1 are used further down.
    ASSERT_EQ (runner.getNumResults(), 2);
    for (int i = 0; i < runner.getNumResults(); ++i)
    {
        const auto* result = runner.getResult (i);
        EXPECT_EQ (result->failures, 0) << result->subcategoryName;
        // A subtest that checked nothing would also have no failures.
        EXPECT_GT (result->passes, 0) << result->subcategoryName;
    }
    EXPECT_EQ (runner.getResult (0)->subcategoryName, "isVersionNumberGreater");
    EXPECT_EQ (runner.getResult (1)->subcategoryName, "getLatestVersionNumber");
}
} // namespace

namespace
{
TEST (Appcast, BytesAreReadOnlyWhenTheyAreUtf8Xml)
{
    // The two bytes of the umlaut stand in an ordinary literal because a raw literal would keep
    // the escapes as plain text.
    const std::string good = R"(<rss xmlns:sparkle="x"><channel><item><title>Gr)" "\xc3\xbc" R"(n</title><enclosure sparkle:version="3.1"/></item></channel></rss>)";
    auto root = parseAppcast (good.data(), good.size());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (getLatestVersionNumber (root.get()), "3.1");

    // A broken sequence at the very end of the text, which the XML reader would step over.
    const std::string broken = R"(<rss><channel><item>x)" "\xe5";
    EXPECT_EQ (parseAppcast (broken.data(), broken.size()), nullptr);
    // An overlong form of the less-than sign: a lenient decoder would see an instruction here that
    // a check of the bytes had missed.
    const std::string overlongLessThan = "<r>\xc0\xbc?x?>b</r>";
    EXPECT_EQ (parseAppcast (overlongLessThan.data(), overlongLessThan.size()), nullptr);
    // In order: a surrogate, a value above U+10FFFF, an overlong form, a five-byte form and a
    // continuation byte without a lead byte.
    for (const std::string wrong : { "<r>\xed\xa0\x80</r>", "<r>\xf4\x90\x80\x80</r>", "<r>\xe0\x80\xbc</r>", "<r>\xf8\x88\x80\x80\x80</r>", "<r>\x80</r>" })
        EXPECT_EQ (parseAppcast (wrong.data(), wrong.size()), nullptr);
    // The explicit length keeps what follows the inner zero byte; building the string from the
    // bare literal would stop there.
    const std::string hiddenBehindZero ("<s><?\0?>\xff</s>", 14);
    EXPECT_EQ (parseAppcast (hiddenBehindZero.data(), hiddenBehindZero.size()), nullptr);

    // Comments and instructions followed by text inside an element, which the framework's
    // reader would loop on, are taken out; CDATA is kept as it is.
    const std::string commented = R"(<?xml version="1.0"?><!-- feed --><rss><channel><title>a<!-- x -->b<?pi y?>c<![CDATA[<d>]]></title>)"
                                  R"(<item><enclosure sparkle:version="4.0"/></item></channel></rss>)";
    root = parseAppcast (commented.data(), commented.size());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (getLatestVersionNumber (root.get()), "4.0");
    // Once the comment and the instruction are gone, a, b and c join up, and the CDATA text
    // follows with its angle brackets intact.
    EXPECT_EQ (root->getChildByName ("channel")->getChildElementAllSubText ("title", {}), "abc<d>");

    // References: the five predefined entities and characters pass; anything else is refused.
    const std::string references = R"(<rss><channel><title>&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&#x1F600;</title><item><enclosure sparkle:version="&#x35;.0"/></item></channel></rss>)";
    // The version itself is written with a reference, &#x35; for the digit 5, to show that
    // references in attributes are resolved too.
    root = parseAppcast (references.data(), references.size());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (getLatestVersionNumber (root.get()), "5.0");
    EXPECT_EQ (root->getChildByName ("channel")->getChildElementAllSubText ("title", {}), juce::String::fromUTF8 ("&<>\"'AB\xf0\x9f\x98\x80"));

    // Taking markup out must not create new markup. In "a<<?x?>?y?>b", removing the inner
    // instruction would leave "<?y?>", and the comment case after it leaves a comment in the same
    // way. Such input is refused, as are unclosed sections, entity declarations and references
    // with no digits, a stray character or a value XML does not allow.
    for (const std::string refused : { "<rss><!-- x </rss>", "<rss><? x </rss>", "<rss><![CDATA[ x </rss>",
                                       "<r>&#x", "<r>&#x;</r>", "<r>&#0;</r>", "<r>&#x110000;</r>", "<r>&#xD800;</r>", "<r>&#12345678;</r>",
                                       "<r>&nbsp;</r>", "<r>& </r>", "<r>&#x4g;</r>",
                                       R"(<!DOCTYPE r [<!ENTITY a "aaaa">]><r>&a;</r>)", "<r><!ELEMENT r ANY></r>",
                                       "<r>a<<?x?>?y?>b</r>", "<r>a<<!---->!-- c --></r>",
                                       // what looks like CDATA inside an attribute hides an instruction the reader loops on
                                       R"(<r a="<![CDATA["><?x?>y]]>"></r>)", "<r><![CDATA[<!--d-->]]></r>" })
        EXPECT_EQ (parseAppcast (refused.data(), refused.size()), nullptr) << refused;

    const std::string notXml = "version 3.1";
    EXPECT_EQ (parseAppcast (notXml.data(), notXml.size()), nullptr);
    EXPECT_EQ (parseAppcast (nullptr, 0), nullptr);
}
} // namespace

namespace
{
// An appcast whose one item is version 6.0, with `extra` inside its channel.
std::string appcastWith (const std::string& extra)
{
    // The extra text comes before the item and is not escaped, so it can also be broken markup
    // that swallows the rest.
    return R"(<rss xmlns:sparkle="x"><channel>)" + extra + R"(<item><enclosure sparkle:version="6.0"/></item></channel></rss>)";
}

std::string distinctAttributes (int count)
{
    // The element's own name counts as well: 993 attributes and "title" make 994 names, which with
    // the six of the surrounding document give exactly 1000.
    std::string s = "<title";
    for (int i = 0; i < count; ++i)
        s += " t" + std::to_string (i) + "='1'";
    return s + "/>";
}

struct HostileAppcast
{
    const char* name;
    std::string bytes;
    // True means that version 6.0 must be found, false that parseAppcast() must answer null.
    bool readable;
};

// The test framework finds this overload by the argument's type and prints the name instead of the
// whole content, which can run to many thousands of bytes.
void PrintTo (const HostileAppcast& c, std::ostream* os)
{
    *os << c.name;
}

class HostileAppcasts : public ::testing::TestWithParam<HostileAppcast> {};

std::vector<HostileAppcast> hostileAppcasts()
{
    // Kept apart from the text after it, because a hex escape takes in any hex digits that follow.
    const std::string bom = "\xef\xbb\xbf";
    // The limits are tested on both sides: 62 nested elements plus rss and channel make 64 levels
    // and pass, and one more is refused. In the two CDATA cases the opening mark stands inside a
    // tag, where it starts no CDATA section, so what follows must not be exempt from the checks.
    return {
        // The rss and channel elements are two of the 64 levels.
        { "SixtyFourLevels", appcastWith (repeated ("<a>", 62) + repeated ("</a>", 62)), true },
        { "SixtyFiveLevels", appcastWith (repeated ("<a>", 63) + repeated ("</a>", 63)), false },
        { "ThirtyThousandLevels", appcastWith (repeated ("<a>", 30000) + repeated ("</a>", 30000)), false },
        // rss, xmlns:sparkle, channel, item, enclosure and sparkle:version are six of the 1000 names.
        { "AThousandDistinctNames", appcastWith (distinctAttributes (993)), true },
        { "AThousandAndOneDistinctNames", appcastWith (distinctAttributes (994)), false },
        { "CdataInATag", "<r><r e<![CDATA[&<r>&#x;]]>", false },
        { "CdataInATagOfAnAppcast", appcastWith ("<title e<![CDATA[&<r>&#x;]]>"), false },
        { "AByteOrderMark", bom + "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + appcastWith (""), true },
    };
}
} // namespace

TEST_P (HostileAppcasts, AreRefusedWhole)
{
    const auto& c = GetParam();
    const auto root = parseAppcast (c.bytes.data(), c.bytes.size());
    EXPECT_EQ (root != nullptr, c.readable);
    // A refused document is passed on as null, which gives empty text, so the two calls can be
    // chained without a check between them.
    EXPECT_EQ (getLatestVersionNumber (root.get()), juce::String (c.readable ? "6.0" : ""));
}

INSTANTIATE_TEST_SUITE_P (Table, HostileAppcasts, ::testing::ValuesIn (hostileAppcasts()),
                          [] (const auto& param) { return std::string (param.param.name); });
