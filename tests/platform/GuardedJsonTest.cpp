/*
 * Feeds a table of JSON texts to the guarded parser, each with its own limits on size, nesting and
 * number length, and checks whether it is accepted or refused for the expected reason. Every row
 * goes through the same parameterized test, which also checks that a refused text leaves no old
 * value in the result. A separate test at the end checks that accepted values arrive unchanged. To
 * cover a new rule, add a row with a unique name.
 */
#include "platform/GuardedJson.h"
#include "tests/support/RepeatedText.h"

#include <gtest/gtest.h>

using testsupport::repeated;

namespace
{
// In order: bytes of text, levels of nesting, characters in one number. The limits are inclusive,
// and tight enough for rows just inside and just outside them to stay short.
const platform::GuardedJson::Limits small { 1024, 4, 8 };

struct Case
{
    const char* name;
    // A std::string rather than a juce::String, so that rows can carry byte sequences that are not
    // valid UTF-8.
    std::string text; // UTF-8 bytes, taken unchecked as a network reader may
    platform::GuardedJson::Limits limits;
    // Matched as a part of the message, so the wording around it may change without breaking the
    // row.
    const char* failure; // nullptr: parses; otherwise a part of the reason
};

// GoogleTest finds this by argument lookup and prints the row's name instead of dumping its bytes,
// which may be tens of thousands long or not valid text.
void PrintTo (const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Many rows come in pairs around a limit. With the small limits, 1020 letters plus two brackets
// and two quotes make exactly 1024 bytes and pass, and one more letter fails. 511 two-byte letters
// make 1026 bytes and fail, though they are only 515 characters. A number's sign and decimal point
// count towards its length, so -12345678 has nine characters and is over the limit of eight.
std::vector<Case> cases()
{
    // Leaves so much room that number rows using it meet the guard's own bounds rather than the
    // caller's: 18446744073709551623 has 20 digits, far below 1000, and is still refused. It is
    // 2^64 + 7, which 64 bits would wrap to 7.
    const platform::GuardedJson::Limits roomy { 1 << 20, 1000, 1000 };
    return {
        { "Object", R"({ "a": [1, 2.5, "x", true, null], "b": { "c": -3 } })", small, nullptr },
        { "DepthAtTheLimit", "[[[[1]]]]", small, nullptr },
        { "DepthOverTheLimit", "[[[[[1]]]]]", small, "nested" },
        { "ObjectsCountAsLevels", R"({"a":{"b":{"c":{"d":{}}}}})", small, "nested" },
        { "FiftyThousandOpenBrackets", repeated ("[", 50000), roomy, "nested" },
        { "BracketsInStringsDoNotCount", R"(["[[[[[[", "{{{{{{"])", small, nullptr },
        { "BracketsInSingleQuotedStringsDoNotCount", "['[[[[[[[', 1]", small, nullptr },
        { "AnEscapedQuoteDoesNotEndTheString", R"(["\"[[[[[[[", 1])", small, nullptr },
        { "AnEscapedBackslashEndsTheStringBeforeTheQuote", R"(["\\", [[[[[1]]]]])", small, "nested" },
        { "ADoubleQuoteInsideSingleQuotesHidesNothing", "['\"', [[[[[1]]]]]]", small, "nested" },
        { "ASingleQuoteInsideDoubleQuotesHidesNothing", "[\"'\", [[[[[1]]]]]]", small, "nested" },
        { "ClosingBracketsBeyondTheOpenOnesDoNotHideDepth", "]]]]][[[[[1", small, "nested" },
        { "NumberAtTheLimit", "[12345678]", small, nullptr },
        { "NumberOverTheLimit", "[123456789]", small, "number" },
        { "NegativeNumberCountsItsSign", "[-12345678]", small, "number" },
        { "FractionCounts", "[1.2345678]", small, "number" },
        { "ProductIdPastSixtyFourBits", R"({"PID":18446744073709551623})", roomy, "number" },
        { "EighteenDigitsFitTheParser", "[999999999999999999]", roomy, nullptr },
        { "NineteenDigitsNeverReachTheParser", "[9999999999999999999]", roomy, "number" },
        { "NineteenDigitsBeforeAFraction", "[9999999999999999999.5]", roomy, "number" },
        { "ALongExponent", "[1e1234567890]", roomy, "number" },
        { "ANineDigitExponent", "[1e-123456789]", roomy, nullptr },
        { "DigitsInStringsAreText", R"(["123456789012345678901234567890"])", small, nullptr },
        { "SizeAtTheLimit", "[\"" + repeated ("x", 1020) + "\"]", small, nullptr },
        { "SizeOverTheLimit", "[\"" + repeated ("x", 1021) + "\"]", small, "larger" },
        { "SizeCountsUtf8Bytes", "[\"" + repeated ("\xc3\xa9", 511) + "\"]", { 1024, 4, 8 }, "larger" },
        { "BrokenUtf8AtTheEnd", "[\"\xe2\x82", small, "UTF-8" },
        { "BrokenUtf8InAString", "[\"\xff\"]", small, "UTF-8" },
        { "OverlongZeroInAString", "{\"url\":\"a\xe0\x80\x80" "b\"}", small, "UTF-8" },
        { "EncodedSurrogateInAString", "[\"\xed\xa0\x80\"]", small, "UTF-8" },
        { "AMinusSignAtTheEnd", "[-", small, "malformed number" },
        { "AMinusSignBeforeSpaceAndTheEnd", "[1, -  ", small, "malformed number" },
        { "AMinusSignBeforeALetter", "[-x]", small, "malformed number" },
        { "AMinusSignBeforeSpaceAndDigits", "[-  5]", small, nullptr },
        { "AMinusSignInAStringIsText", "[\"-\"]", small, nullptr },
        // Duplicate keys make the parser compare the two values, text with numbers too.
        { "DuplicateKeysWithATextAndANumberInArrays", R"({"k":["1e9999999999"],"k":[0.0]})", roomy, "duplicate key" },
        { "DuplicateKeysWithEqualValues", R"({"a":1,"a":1})", small, "duplicate key" },
        { "DuplicateKeysSpelledWithAnEscape", R"({"a":1,"\u0061":2})", roomy, "duplicate key" },
        { "DuplicateKeysAfterANestedObject", R"({"a":{"x":1,"y":[2]}, "a":2})", small, "duplicate key" },
        { "DuplicateKeysInANestedObject", R"([{"o":{"a":1,"b":{},"a":2}}])", small, "duplicate key" },
        { "EqualKeysInDifferentObjects", R"([{"a":1},{"a":{"a":2}}])", small, nullptr },
        { "ValuesEqualToKeysAreNoKeys", R"({"a":"a","b":["a","b","a"],"c":"b"})", small, nullptr },
        { "KeysWithAColonOrCommaInTheirText", R"({"a,b":1,"a":2,"b":3,"a:b":4})", small, nullptr },

        // Numbers past the range of a double.
        { "AnInfiniteNumber", R"({"device_release_number":700001e999})", roomy, "out of range" },
        { "ANegativeInfiniteNumber", "[1, -1.5E+999]", roomy, "out of range" },
        { "ALargeFiniteNumber", "[1.5e300, -1.5e300]", roomy, nullptr },
        { "ATinyNumberIsZero", "[1e-999]", roomy, nullptr },

        { "Malformed", R"({ "a": )", small, "" },
        { "UnterminatedString", R"([ "abc )", small, "" },
    };
}

class GuardedJsonTest : public ::testing::TestWithParam<Case> {};
} // namespace

TEST_P (GuardedJsonTest, Case)
{
    const auto& c = GetParam();
    // Starts with a value, so that the void check for refused texts proves parse() cleared it.
    juce::var result ("left over");
    // The length is passed explicitly, and the bytes are not validated here; finding broken UTF-8
    // is left to the guard.
    const auto text = juce::String::fromUTF8 (c.text.data(), (int) c.text.size());
    const auto outcome = platform::GuardedJson::parse (text, c.limits, result);

    if (c.failure == nullptr)
    {
        EXPECT_TRUE (outcome.wasOk()) << outcome.getErrorMessage();
        EXPECT_TRUE (result.isObject() || result.isArray());
    }
    else
    {
        EXPECT_TRUE (outcome.failed());
        EXPECT_TRUE (outcome.getErrorMessage().contains (c.failure)) << outcome.getErrorMessage();
        EXPECT_TRUE (result.isVoid());
    }
}

// The row's name becomes part of the test's name, so it has to be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P (Table, GuardedJsonTest, ::testing::ValuesIn (cases()),
                          [] (const ::testing::TestParamInfo<Case>& param) { return param.param.name; });

TEST (GuardedJson, GivesTheParsedValues)
{
    juce::var result;
    ASSERT_TRUE (platform::GuardedJson::parse (R"({ "PID": 65535, "Big": 999999999999, "List": [1.5, "x"] })",
                                               { 4096, 4, 16 }, result).wasOk());
    EXPECT_EQ ((int) result["PID"], 65535);
    // 999999999999 is beyond the 32-bit range, so it is read as int64; a cast to int could not
    // show whether the value survived.
    EXPECT_EQ ((juce::int64) result["Big"], 999999999999LL);
    EXPECT_EQ ((double) result["List"][0], 1.5);
    EXPECT_EQ (result["List"][1].toString(), "x");
}
