#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace platform
{
/** Number text from outside the program (preset and state files, the command line, messages)
    read as the framework reads it, without the framework's faults on hostile text: its double
    reader gathers an exponent in an int (ten digits overflow it, "1e4294967296" wraps to 1.0)
    and writes the digits of a whole number beyond the 18th as a three-digit exponent; its
    integer readers wrap ("4294967297" is 1), and the generic one negates "-2147483648" into
    overflow.
    Text whose run of digits or exponent is longer than the bounds below is no number at all;
    integers saturate at the limits of their type. Everything else reads as the framework
    reads it: leading blanks, "+5", "3abc" and text that is no number (0) included. */
class NumberText
{
public:
    /** Digits in one run, before or after the point: more than the 309 of the largest double,
        far fewer than the framework's three-digit exponent can carry. */
    static constexpr int maxDigits = 400;

    /** Digits of an exponent: 999999999 plus the extra digits of a run stays within an int. */
    static constexpr int maxExponentDigits = 9;

    /** True when the number the text begins with (after blanks) has a run of digits or an
        exponent longer than the bounds. */
    static bool isOverlong (const juce::String& text);

    /** juce::String::getDoubleValue (nan and inf as they are); nothing when overlong. */
    static std::optional<double> toDouble (const juce::String& text);

    /** juce::String::getIntValue (blanks, a minus sign, the digits up to the first other
        character), saturated at the limits of int; nothing when overlong. */
    static std::optional<int> toInt (const juce::String& text);

    /** The same for 64-bit integers (juce::String::getLargeIntValue). */
    static std::optional<juce::int64> toInt64 (const juce::String& text);

    /** An integer attribute by toInt; the default when it is missing or overlong. */
    static int intAttribute (const juce::XmlElement& element, const juce::Identifier& name, int defaultValue);
};
} // namespace platform
