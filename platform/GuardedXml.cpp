#include "platform/GuardedXml.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace platform
{
namespace
{
// Strict UTF-8: no overlong forms (which the framework decodes, "\xc0\xbc" as "<"), no
// surrogates, nothing above U+10FFFF, and no zero byte.
bool isStrictUtf8 (std::string_view in)
{
    for (size_t i = 0; i < in.size();)
    {
        const auto b = (unsigned char) in[i];
        if (b == 0)
            return false;
        if (b < 0x80)
        {
            ++i;
            continue;
        }

        int extra;
        uint32_t code, minimum;
        if ((b & 0xe0) == 0xc0)      { extra = 1; code = b & 0x1fu; minimum = 0x80; }
        else if ((b & 0xf0) == 0xe0) { extra = 2; code = b & 0x0fu; minimum = 0x800; }
        else if ((b & 0xf8) == 0xf0) { extra = 3; code = b & 0x07u; minimum = 0x10000; }
        else                         return false;

        if (in.size() - i <= (size_t) extra)
            return false;

        for (int k = 1; k <= extra; ++k)
        {
            const auto c = (unsigned char) in[i + (size_t) k];
            if ((c & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (c & 0x3fu);
        }

        if (code < minimum || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += (size_t) extra + 1;
    }
    return true;
}

// A character reference ("&#38;", "&#x26;") naming a character, or one of the five
// predefined entities, starting at pos (on the "&"); its length, or 0 when it is none.
size_t entityLength (std::string_view in, size_t pos)
{
    const auto semicolon = in.find (';', pos);
    if (semicolon == std::string_view::npos || semicolon - pos > 10)
        return 0;

    const auto name = in.substr (pos + 1, semicolon - pos - 1);
    for (auto predefined : { "amp", "lt", "gt", "quot", "apos" })
        if (name == predefined)
            return name.size() + 2;

    if (name.size() < 2 || name[0] != '#')
        return 0;

    const bool hex = name[1] == 'x';
    const auto digits = name.substr (hex ? 2 : 1);
    if (digits.empty() || digits.size() > (hex ? 6u : 7u)
        || digits.find_first_not_of (hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string_view::npos)
        return 0;

    const auto code = std::stoul (std::string (digits), nullptr, hex ? 16 : 10);
    const bool isCharacter = code != 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    return isCharacter ? name.size() + 2 : 0;
}

// The framework's XML reader is not safe on hostile text: it loops for ever on a comment or
// processing instruction followed by text inside an element ("<a><!-- x -->b</a>"), reads
// past the end of an unfinished character reference ("&#x") and expands document-type
// entities without bound. So the text it gets has no comments, no processing instructions
// (the XML declaration among them) and no document type, and only well-formed references;
// CDATA sections pass as they are. False when the text cannot be made so.
bool preparedForXmlReader (const char* text, size_t size, std::string& result)
{
    const std::string_view in (text, size);
    result.clear();
    result.reserve (size);

    const auto skipTo = [&] (size_t& pos, std::string_view end) {
        const auto found = in.find (end, pos);
        if (found == std::string_view::npos)
            return false;
        pos = found + end.size();
        return true;
    };

    // Taking a part out must not join a "<" before it to what follows ("<<?a?>?b").
    const auto skipPart = [&] (size_t& pos, size_t startLength, std::string_view end) {
        pos += startLength;
        return (result.empty() || result.back() != '<') && skipTo (pos, end);
    };

    for (size_t pos = 0; pos < in.size();)
    {
        const auto rest = in.substr (pos);
        if (rest.compare (0, 9, "<![CDATA[") == 0)
        {
            const auto start = pos;
            if (! skipTo (pos, "]]>"))
                return false;
            result.append (in.substr (start, pos - start));
        }
        else if (rest.compare (0, 4, "<!--") == 0)
        {
            if (! skipPart (pos, 4, "-->"))
                return false;
        }
        else if (rest.compare (0, 2, "<?") == 0)
        {
            if (! skipPart (pos, 2, "?>"))
                return false;
        }
        else if (rest.compare (0, 2, "<!") == 0)
        {
            return false;
        }
        else if (rest[0] == '&')
        {
            const auto length = entityLength (in, pos);
            if (length == 0)
                return false;
            result.append (in.substr (pos, length));
            pos += length;
        }
        else
        {
            result += in[pos++];
        }
    }
    return true;
}

} // namespace

std::unique_ptr<juce::XmlElement> GuardedXml::parse (const void* data, size_t size)
{
    const auto* text = static_cast<const char*> (data);
    if (data == nullptr || size > (size_t) std::numeric_limits<int>::max() || ! isStrictUtf8 ({ text, size }))
        return nullptr;

    std::string cleaned;
    if (! preparedForXmlReader (text, size, cleaned))
        return nullptr;

    return juce::XmlDocument::parse (juce::String::fromUTF8 (cleaned.data(), (int) cleaned.size()));
}
} // namespace platform
