#include "platform/GuardedXml.h"

#include "platform/StrictUtf8.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace platform
{
namespace
{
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
    if (data == nullptr || size > (size_t) std::numeric_limits<int>::max() || ! StrictUtf8::isValid (text, size))
        return nullptr;

    std::string cleaned;
    if (! preparedForXmlReader (text, size, cleaned))
        return nullptr;

    // What looked like a CDATA section to the scan above may be text the reader takes otherwise
    // (inside an attribute value), so no comment or processing instruction may be left at all.
    if (cleaned.find ("<?") != std::string::npos || cleaned.find ("<!--") != std::string::npos)
        return nullptr;

    return juce::XmlDocument::parse (juce::String::fromUTF8 (cleaned.data(), (int) cleaned.size()));
}
} // namespace platform
