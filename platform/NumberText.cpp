/*
 * Turns text into numbers in two steps: isOverlong scans the leading number and refuses runs that
 * are too long, then the framework reads doubles and toInteger reads both integer widths. An empty
 * optional means refused; text without digits is not refused and gives 0 from toInteger.
 */
#include "platform/NumberText.h"

#include <limits>
#include <type_traits>

namespace platform
{
namespace
{
template <typename Int>
std::optional<Int> toInteger (const juce::String& text)
{
    if (NumberText::isOverlong (text))
        return std::nullopt;

    using Unsigned = std::make_unsigned_t<Int>;
    auto s = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *s == '-';
    if (negative)
        ++s;

    // Unsigned, because the negative side reaches one further: 2147483648 for int, which int
    // itself cannot hold.
    const auto limit = (Unsigned) std::numeric_limits<Int>::max() + (negative ? 1u : 0u);
    Unsigned value = 0;
    for (auto c = *s; c >= '0' && c <= '9'; c = *++s)
    {
        const auto digit = (Unsigned) (c - '0');
        // Tests before multiplying, so nothing wraps, and once at the limit the value stays there.
        // For int, "2147483648" arrives at 214748364 with digit 8, above (2147483647 - 8) / 10 =
        // 214748363, and gives 2147483647.
        value = value > (limit - digit) / 10 ? limit : value * 10 + digit;
    }

    if (! negative)
        return (Int) value;
    // The minimum is returned directly since its magnitude does not fit Int and could not be
    // negated.
    return value == limit ? std::numeric_limits<Int>::min() : -(Int) value;
}
} // namespace

bool NumberText::isOverlong (const juce::String& text)
{
    // The framework's double reader: a sign, digits with at most one point, and an exponent
    // only after at least one digit. Its integer reader reads a prefix of the same.
    auto p = text.getCharPointer().findEndOfWhitespace();
    if (*p == '-' || *p == '+')
        ++p;

    int run = 0;
    bool anyDigit = false, point = false;
    for (;;)
    {
        if (p.isDigit())
        {
            if (++run > maxDigits)
                return true;
            anyDigit = true;
            ++p;
        }
        else if (! point && *p == '.')
        {
            point = true;
            run = 0;
            ++p;
        }
        else
        {
            break;
        }
    }

    if (! anyDigit || (*p != 'e' && *p != 'E'))
        return false;

    ++p;
    if (*p == '-' || *p == '+')
        ++p;

    // Leading zeros count too: "1e0000000001" has ten exponent digits and is refused.
    for (int digits = 0; p.isDigit(); ++p)
        if (++digits > maxExponentDigits)
            return true;
    return false;
}

std::optional<double> NumberText::toDouble (const juce::String& text)
{
    if (isOverlong (text))
        return std::nullopt;
    return text.getDoubleValue();
}

std::optional<int> NumberText::toInt (const juce::String& text)
{
    return toInteger<int> (text);
}

std::optional<juce::int64> NumberText::toInt64 (const juce::String& text)
{
    return toInteger<juce::int64> (text);
}

int NumberText::intAttribute (const juce::XmlElement& element, const juce::Identifier& name, int defaultValue)
{
    if (! element.hasAttribute (name.toString()))
        return defaultValue;
    // Text without digits yields 0, not the default.
    return toInt (element.getStringAttribute (name)).value_or (defaultValue);
}
} // namespace platform
