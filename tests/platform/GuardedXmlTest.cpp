// XML from untrusted files on hostile text: nesting, distinct names, tags scanned as tags,
// references, a leading byte-order mark.

#include "platform/GuardedXml.h"
#include "tests/support/RepeatedText.h"

#include <gtest/gtest.h>

using testsupport::repeated;

namespace
{
// The inner text sits one level below the deepest <a>: nested (64, "<b/>") puts b at level 65,
// while nested (63, "<b/>") puts it at level 64.
std::string nested (int depth, const std::string& inner = "")
{
    return repeated ("<a>", depth) + inner + repeated ("</a>", depth);
}

// An element holding `count` children, each named anew, as elements or as attributes.
std::string distinctElements (int count)
{
    std::string s = "<r>";
    // The root's own name counts too, so the loop makes one child fewer: for 1000 it writes e0 to
    // e998, which together with r gives 1000 distinct names.
    for (int i = 0; i < count - 1; ++i)
        s += "<e" + std::to_string (i) + "/>";
    return s + "</r>";
}

// The attribute counterpart: the tag name r plus count - 1 attribute names, so 1000 gives a0 to
// a998. All of them sit in one tag.
std::string distinctAttributes (int count)
{
    std::string s = "<r";
    for (int i = 0; i < count - 1; ++i)
        s += " a" + std::to_string (i) + "=\"1\"";
    return s + "/>";
}

struct Case
{
    const char* name;
    // May hold bytes outside ASCII, such as the byte-order mark, and is passed on with its length.
    std::string text;
    // For accepted texts the root's tag is compared as well, so a row cannot pass on some other
    // element.
    const char* rootTag; // nullptr: refused
};

void PrintTo (const Case& c, std::ostream* os)
{
    *os << c.name;
}

// The rows pin the limits at 64 levels and 1000 distinct names by testing each side of them.
// Repeats are free: 100000 elements that use only the names r, e and a pass. In the row that
// counts both kinds together, r, x and a0 to a998 make 1001 names and are refused, the inner r
// being no new one.
std::vector<Case> cases()
{
    // The UTF-8 form of the byte-order mark. One at the very start is accepted; a second one, or a
    // mark with no element after it, is refused.
    const std::string bom = "\xef\xbb\xbf";
    return {
        { "Plain", R"(<r a="1" b='2'><c/>text</r>)", "r" },

        // Nesting: the framework's reader recurses once per level.
        { "SixtyFourLevels", nested (64), "a" },
        { "AnEmptyElementAtLevelSixtyFour", nested (63, "<b/>"), "a" },
        { "SixtyFiveLevels", nested (65), nullptr },
        { "AnEmptyElementAtLevelSixtyFive", nested (64, "<b/>"), nullptr },
        { "ThirtyThousandLevels", nested (30000), nullptr },
        { "ThirtyThousandOpenTags", repeated ("<a>", 30000), nullptr },
        { "ManySiblingsAreNoNesting", "<r>" + repeated ("<a><b/></a>", 20000) + "</r>", "r" },

        // Distinct names, element and attribute names together.
        { "AThousandDistinctElementNames", distinctElements (1000), "r" },
        { "AThousandAndOneDistinctElementNames", distinctElements (1001), nullptr },
        { "AThousandDistinctAttributeNames", distinctAttributes (1000), "r" },
        { "AThousandAndOneDistinctAttributeNames", distinctAttributes (1001), nullptr },
        { "ElementAndAttributeNamesCountTogether", "<r><x/>" + distinctAttributes (1000) + "</r>", nullptr },
        { "OneNameManyTimes", "<r>" + repeated ("<e a=\"1\"/>", 100000) + "</r>", "r" },

        // Tags are read as tags: nothing inside one is CDATA, a comment or an instruction.
        { "CdataInsideATagHidesAnUnfinishedReference", "<r><r e<![CDATA[&<r>&#x;]]>", nullptr },
        { "CdataInAnAttributeValue", R"(<r a="<![CDATA["><?x?>y]]>"></r>)", nullptr },
        { "AReferenceInAValueIsChecked", R"(<r a="]]>&#x;"/>)", nullptr },
        { "AnUnknownEntityInAValue", R"(<r a="&nbsp;"/>)", nullptr },
        { "AWellFormedReferenceInAValue", R"(<r a="&amp;&#65;"/>)", "r" },
        { "AGreaterThanSignInAValue", R"(<r a="x>y" b='"'/>)", "r" },
        { "ALessThanSignInAValue", R"(<r a="x<y"/>)", nullptr },
        { "ACommentInsideATag", "<r <!-- x --> a=\"1\"/>", nullptr },
        { "AnAttributeWithoutValue", "<r a/>", nullptr },
        { "AnUnquotedValue", "<r a=1/>", nullptr },
        { "AnUnterminatedValue", "<r a=\"1/>", nullptr },
        { "SpaceBeforeTheTagName", "< r/>", nullptr },
        { "ALoneLessThanSign", "<r>a < b</r>", nullptr },
        { "ASlashNotClosingTheTag", "<r / >", nullptr },
        { "ANameCharacterTheReaderDoesNotKnow", "<r\xc3\xa9/>", nullptr },
        { "AClosingTagWithAttributes", "<r></r a=\"1\">", nullptr },
        { "SpaceInAClosingTag", "<r><a></a ></r>", "r" },
        { "SpacesAroundTheEqualsSign", "<r a = \"1\"\n\tb\r\n=\n'2' />", "r" },
        { "CdataInTextKeepsItsText", "<r><![CDATA[&#x;<a>]]></r>", "r" },
        { "AnUnfinishedReferenceInText", "<r>&#x;</r>", nullptr },

        // A leading byte-order mark.
        { "AByteOrderMark", bom + "<r/>", "r" },
        { "AByteOrderMarkBeforeTheDeclaration", bom + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r/>", "r" },
        { "TwoByteOrderMarks", bom + bom + "<r/>", nullptr },
        { "AByteOrderMarkAlone", bom, nullptr },
    };
}

// Adds no state of its own: each row is parsed from scratch, so rows can be added or reordered
// freely.
class GuardedXmlTest : public ::testing::TestWithParam<Case> {};
} // namespace

TEST_P (GuardedXmlTest, Case)
{
    const auto& c = GetParam();
    // Takes the raw bytes with their length and gives null for a refused text, which is the one
    // sign of refusal these rows check.
    const auto root = platform::GuardedXml::parse (c.text.data(), c.text.size());

    if (c.rootTag == nullptr)
    {
        EXPECT_EQ (root, nullptr);
    }
    else
    {
        // Stops the test here on null, because the next line goes through the pointer.
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (root->getTagName(), c.rootTag);
    }
}

// Names each test after its row, so a failure can be found in the table; the names must be unique.
INSTANTIATE_TEST_SUITE_P (Table, GuardedXmlTest, ::testing::ValuesIn (cases()),
                          [] (const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

// The table looks only at the root's tag, so this test checks the content: attributes, a child and
// the text, all behind a byte-order mark and a declaration.
TEST (GuardedXml, GivesTheDocumentAsWritten)
{
    const std::string text = "\xef\xbb\xbf<?xml version=\"1.0\"?><r a=\"x&gt;y\" b='&quot;'><c d=\"1\"/>t&amp;u<![CDATA[&#x;]]></r>";
    const auto root = platform::GuardedXml::parse (text.data(), text.size());
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("a"), "x>y");
    // The attribute is delimited by single quotes, and its &quot; must come back as a plain double
    // quote.
    EXPECT_EQ (root->getStringAttribute ("b"), "\"");
    EXPECT_EQ (root->getChildByName ("c")->getIntAttribute ("d"), 1);
    // In running text &amp; is resolved, but inside CDATA the characters &#x; are kept as they
    // stand. Outside CDATA the same characters make the guard refuse the text, as a row above
    // shows.
    EXPECT_EQ (root->getAllSubText(), "t&u&#x;");
}
