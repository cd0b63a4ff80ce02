#include "platform/GuardedJson.h"

#include "platform/StrictUtf8.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <string>
#include <vector>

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

/** The text of a double-quoted string as the framework's parser decodes it (its escapes, a
    "\\u" with four hexadecimal digits), p just past the opening quote; p ends past the closing
    quote. False when the text ends first. */
bool readString (juce::String::CharPointerType& p, juce::juce_wchar quote, std::u32string* decoded)
{
    for (;;)
    {
        auto c = p.getAndAdvance();
        if (c == 0)
            return false;
        if (c == quote)
            return true;

        if (c == '\\')
        {
            c = p.getAndAdvance();
            switch (c)
            {
                case 'a': c = '\a'; break;
                case 'b': c = '\b'; break;
                case 'f': c = '\f'; break;
                case 'n': c = '\n'; break;
                case 'r': c = '\r'; break;
                case 't': c = '\t'; break;
                case 'u':
                {
                    c = 0;
                    for (int i = 0; i < 4; ++i)
                    {
                        const auto digit = juce::CharacterFunctions::getHexDigitValue (*p);
                        if (digit < 0)
                            break; // the parser reports it
                        c = (c << 4) + (juce::juce_wchar) digit;
                        ++p;
                    }
                    break;
                }
                default: break;
            }

            if (c == 0)
                return false;
        }

        if (decoded != nullptr)
            decoded->push_back ((char32_t) c);
    }
}

/** One open array or object; an object knows its keys and whether a key comes next. */
struct Level
{
    bool isObject;
    bool keyNext;
    std::set<std::u32string> keys;
};

/** Walks the text as the framework's parser will read it: strings in either quote with
    backslash escapes, brackets outside strings, the keys of each object (a string in double
    quotes right after "{" or ","), number literals. */
juce::Result check (const juce::String& text, const GuardedJson::Limits& limits)
{
    auto p = text.getCharPointer();
    std::vector<Level> levels;

    for (;;)
    {
        const auto c = p.getAndAdvance();
        if (c == 0)
            return juce::Result::ok();

        if (juce::CharacterFunctions::isWhitespace (c))
            continue;

        auto* level = levels.empty() ? nullptr : &levels.back();
        const bool isKey = level != nullptr && level->keyNext && c == '"';
        if (level != nullptr)
            level->keyNext = false;

        if (c == '"' || c == '\'')
        {
            std::u32string key;
            if (! readString (p, c, isKey ? &key : nullptr))
                return juce::Result::ok(); // unterminated: the parser reports it

            // The parser would compare the two values, and a comparison of a text with a
            // number reads the text as a number without bounds on its exponent.
            if (isKey && ! level->keys.insert (std::move (key)).second)
                return juce::Result::fail ("duplicate key in an object");
        }
        else if (c == '[' || c == '{')
        {
            if ((int) levels.size() >= limits.maxDepth)
                return juce::Result::fail ("nested deeper than " + juce::String (limits.maxDepth) + " levels");
            levels.push_back ({ c == '{', c == '{', {} });
        }
        else if (c == ']' || c == '}')
        {
            if (! levels.empty())
                levels.pop_back();
        }
        else if (c == ',')
        {
            if (level != nullptr)
                level->keyNext = level->isObject;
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

/** True when every number in the value is finite (a literal like 1e999 reads as infinity,
    which no reader can cast to an integer). The value nests no deeper than the check allowed. */
bool allNumbersFinite (const juce::var& value)
{
    if (value.isDouble())
        return std::isfinite ((double) value);

    if (const auto* array = value.getArray())
    {
        for (const auto& item : *array)
            if (! allNumbersFinite (item))
                return false;
    }
    else if (auto* object = value.getDynamicObject())
    {
        for (const auto& property : object->getProperties())
            if (! allNumbersFinite (property.value))
                return false;
    }
    return true;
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
    if (parsedResult.failed())
        return parsedResult;

    if (! allNumbersFinite (parsed))
        return juce::Result::fail ("number out of range");

    result = std::move (parsed);
    return parsedResult;
}
} // namespace platform
