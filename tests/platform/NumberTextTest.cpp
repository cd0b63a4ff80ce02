/*
 * Checks how number texts are read as double, int and int64: ordinary text as the framework reads
 * it, integers beyond the range held at its ends, and texts with overlong digits or exponents
 * reported as no number. One table drives the direct functions and the reading of an XML attribute
 * with the same expectations, so the two cannot drift apart. A separate short test covers the
 * 64-bit range.
 */
#include "platform/NumberText.h"
#include "tests/support/RepeatedText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::NumberText;
using testsupport::repeated;

namespace
{
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr int intMin = std::numeric_limits<int>::min(), intMax = std::numeric_limits<int>::max();

// The two expectations are separate because the readers stop at different places: 1e5 is 100000 as
// a double but 1 as an int.
struct Case
{
    const char* name;
    std::string text;
    // Empty stands for an overlong text. Text without a number, such as "loud", is not empty here
    // but reads as 0.
    std::optional<double> asDouble; // nothing: no number
    std::optional<int> asInt;
};

void PrintTo (const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Two kinds of wrapping are covered. 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits, so the
// int must come out as the maximum instead. The exponent 4294967296 would wrap to 0 and turn the
// text into a plain 1, so it is refused. Exponents may have nine digits; ten are refused even when
// most are leading zeros, as in 1e+0000000005.
std::vector<Case> cases()
{
    return {
        // Ordinary values read as the framework reads them.
        { "Decimal", "-12.75", -12.75, -12 },
        { "Integer", "32767", 32767.0, 32767 },
        { "LeadingBlanks", " \t3", 3.0, 3 },
        { "APlusSignForDecimalsOnly", "+5", 5.0, 0 },
        { "TrailingText", "3abc", 3.0, 3 },
        { "NoNumber", "loud", 0.0, 0 },
        { "Empty", "", 0.0, 0 },
        { "NotANumber", "nan", nan, 0 },
        { "Infinity", "-inf", -inf, 0 },
        { "AnExponentTheIntegerReaderStopsAt", "1e5", 100000.0, 1 },
        { "NineExponentDigits", "1e999999999", inf, 1 },
        { "NineNegativeExponentDigits", "1e-999999999", 0.0, 1 },
        { "AnExponentWithoutDigitsBefore", "e9999999999", 0.0, 0 },
        { "ALongWholeNumber", "1" + repeated ("0", 299), 1e299, intMax },
        { "TheLongestRun", repeated ("9", NumberText::maxDigits), inf, intMax },
        { "TheLongestFraction", "0." + repeated ("5", NumberText::maxDigits) + "e3", 555.55555555555555, 0 },
        // Integers saturate instead of wrapping.
        { "TheSmallestInt", "-2147483648", -2147483648.0, intMin },
        { "BelowTheSmallestInt", "-2147483649", -2147483649.0, intMin },
        { "WrapsToOne", "4294967297", 4294967297.0, intMax },
        { "TheLargestInt", "2147483647", 2147483647.0, intMax },
        // Exponents and runs longer than the bounds are no number.
        { "AHugeExponent", "1e9999999999", std::nullopt, std::nullopt },
        { "AHugeExponentOnAnInteger", "9e9999999999", std::nullopt, std::nullopt },
        { "AnExponentThatWrapsToZero", "1e4294967296", std::nullopt, std::nullopt },
        { "AnExponentThatWrapsToOne", "1e4294967297", std::nullopt, std::nullopt },
        { "AHugeNegativeExponent", "-1.5E-9999999999", std::nullopt, std::nullopt },
        { "TenExponentDigitsWithLeadingZeros", "1e+0000000005", std::nullopt, std::nullopt },
        { "ARunOverTheBound", repeated ("9", NumberText::maxDigits + 1), std::nullopt, std::nullopt },
        { "AFractionOverTheBound", "0." + repeated ("1", NumberText::maxDigits + 1), std::nullopt, std::nullopt },
        { "ARunThatWouldWriteAFourDigitExponent", repeated ("7", 1100), std::nullopt, std::nullopt },
    };
}

class NumberTextCases : public ::testing::TestWithParam<Case>
{
};

// Compares two optional doubles, which plain equality would not do for NaN.
void expectSame (const std::optional<double>& actual, const std::optional<double>& expected)
{
    // Ends this helper, though not the calling test, when just one side has a value, so the
    // dereferences below stay valid.
    ASSERT_EQ (actual.has_value(), expected.has_value());
    if (! expected)
        return;
    // NaN is unequal even to itself, so it is checked by kind. EXPECT_DOUBLE_EQ handles the rest,
    // equal infinities included, and allows for rounding in the last places.
    if (std::isnan (*expected))
        EXPECT_TRUE (std::isnan (*actual));
    else
        EXPECT_DOUBLE_EQ (*actual, *expected);
}
} // namespace

TEST_P (NumberTextCases, ReadsAsTheFrameworkDoesExceptOverlongTextAndSaturatesIntegers)
{
    const auto& c = GetParam();
    const juce::String text (c.text);

    // Ties the check to the table: a text is overlong exactly when its row has no double.
    EXPECT_EQ (NumberText::isOverlong (text), ! c.asDouble.has_value());
    expectSame (NumberText::toDouble (text), c.asDouble);
    EXPECT_EQ (NumberText::toInt (text), c.asInt);

    // An attribute reads the same, and a missing or overlong one gives the default.
    juce::XmlElement e ("e");
    e.setAttribute ("n", text);
    // The default -7 occurs in no row, so it cannot be mistaken for a value that was read. It
    // replaces overlong text only; text without a number still gives 0.
    EXPECT_EQ (NumberText::intAttribute (e, "n", -7), c.asInt.value_or (-7));
    EXPECT_EQ (NumberText::intAttribute (e, "missing", -7), -7);
}

INSTANTIATE_TEST_SUITE_P (Texts, NumberTextCases, ::testing::ValuesIn (cases()),
                          [] (const auto& info) { return std::string (info.param.name); });

// The same saturation at 64 bits: 9223372036854775808 is one above the largest value and gives
// that maximum, and 18446744073709551617, which is 2^64 + 1, must not wrap to 1. An overlong
// exponent is again no number.
TEST (NumberText, SixtyFourBitIntegersSaturateToo)
{
    const std::pair<const char*, std::optional<juce::int64>> cases[] = {
        { "-9223372036854775808", std::numeric_limits<juce::int64>::min() },
        { "-99999999999999999999", std::numeric_limits<juce::int64>::min() },
        { "9223372036854775808", std::numeric_limits<juce::int64>::max() },
        { "18446744073709551617", std::numeric_limits<juce::int64>::max() },
        { " 42x", 42 },
        { "4e9999999999", std::nullopt },
    };
    // The text is added to the message because the rows share one test and have no names of their
    // own.
    for (auto& [text, expected] : cases)
        EXPECT_EQ (NumberText::toInt64 (text), expected) << text;
}
