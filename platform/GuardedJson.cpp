#include "platform/GuardedJson.h"

#include "platform/StrictUtf8.h"

#include <cstring>
#include <limits>

namespace platform
{
namespace
{
// The framework's parser gathers the digits before a '.' or exponent in a 64-bit integer and
// the exponent's digits in an int; longer runs than these overflow whatever the caller allows.
constexpr int maxIntegerDigits = 18;
constexpr int maxExponentDigits = 9;

bool isNumberCharacter (juce::juce_wchar c)
{
    return juce::CharacterFunctions::isDigit (c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
}

/** Walks the text as the framework's parser will read it: strings in either quote with
    backslash escapes, brackets outside strings, number literals. */
juce::Result check (const juce::String& text, const GuardedJson::Limits& limits)
{
    auto p = text.getCharPointer();
    int depth = 0;

    for (;;)
    {
        const auto c = p.getAndAdvance();
        if (c == 0)
            return juce::Result::ok();

        if (c == '"' || c == '\'')
        {
            for (;;)
            {
                auto s = p.getAndAdvance();
                if (s == '\\')
                    s = p.getAndAdvance();
                else if (s == c)
                    break;

                if (s == 0)
                    return juce::Result::ok(); // unterminated: the parser reports it
            }
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > limits.maxDepth)
                return juce::Result::fail ("nested deeper than " + juce::String (limits.maxDepth) + " levels");
        }
        else if (c == ']' || c == '}')
        {
            depth = juce::jmax (0, depth - 1);
        }
        else if (c == '-' || juce::CharacterFunctions::isDigit (c))
        {
            // The parser takes whatever follows a minus sign (after white space) as a digit,
            // the end of the text too, and reads on past it.
            if (c == '-' && ! juce::CharacterFunctions::isDigit (*p.findEndOfWhitespace()))
                return juce::Result::fail ("malformed number");

            int length = 1, integerDigits = c == '-' ? 0 : 1, exponentDigits = 0;
            bool inInteger = true, inExponent = false;

            for (; isNumberCharacter (*p); ++p)
            {
                const auto n = *p;
                ++length;

                if (n == '.' || n == 'e' || n == 'E')
                {
                    inInteger = false;
                    inExponent = inExponent || n != '.';
                }
                else if (juce::CharacterFunctions::isDigit (n))
                {
                    integerDigits += inInteger ? 1 : 0;
                    exponentDigits += inExponent ? 1 : 0;
                }
            }

            if (length > limits.maxNumberLength || integerDigits > maxIntegerDigits || exponentDigits > maxExponentDigits)
                return juce::Result::fail ("number literal too long");
        }
    }
}
} // namespace

juce::Result GuardedJson::parse (const juce::String& text, const Limits& limits, juce::var& result)
{
    result = juce::var();

    const auto* bytes = text.toRawUTF8();
    const auto size = std::strlen (bytes);

    if (size > limits.maxBytes)
        return juce::Result::fail ("larger than " + juce::String ((juce::int64) limits.maxBytes) + " bytes");

    // A string made from unchecked bytes may hold broken or overlong sequences, which every
    // reader of the text (the parser too) would decode past its end or cut short.
    if (size > (size_t) std::numeric_limits<int>::max() || ! StrictUtf8::isValid (bytes, size))
        return juce::Result::fail ("not valid UTF-8");

    if (auto checked = check (text, limits); checked.failed())
        return checked;

    juce::var parsed;
    auto parsedResult = juce::JSON::parse (text, parsed);
    if (parsedResult.wasOk())
        result = std::move (parsed);

    return parsedResult;
}
} // namespace platform
