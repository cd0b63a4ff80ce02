#include "platform/GuardedXml.h"

#include "platform/StrictUtf8.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_set>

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

bool isNameCharacter (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ':' || c == '.';
}

bool isSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

/** Brings hostile text into a form the framework's XML reader handles safely: it loops for
    ever on a comment or processing instruction followed by text inside an element
    ("<a><!-- x -->b</a>"), reads past the end of an unfinished character reference ("&#x"),
    expands document-type entities without bound, recurses once per nesting level, and keeps
    every element and attribute name in one sorted pool (work growing with the square of the
    number of distinct names). So the text it gets has no comments, no processing instructions
    (the XML declaration among them), no document type, only well-formed references, tags of
    the plain form (name, then name="value" pairs, then ">" or "/>"), at most maxDepth levels
    and at most maxDistinctNames names. CDATA sections pass as they are. */
class ReaderText
{
public:
    static constexpr int maxDepth = 64;
    static constexpr size_t maxDistinctNames = 1000;

    ReaderText (std::string_view text, std::string& out) : in (text), result (out) {}

    /** False when the text cannot be made so. */
    bool prepare()
    {
        result.clear();
        result.reserve (in.size());

        while (pos < in.size())
        {
            const auto rest = in.substr (pos);
            bool ok = true;

            if (rest.compare (0, 9, "<![CDATA[") == 0)
            {
                const auto start = pos;
                ok = skipTo ("]]>");
                result.append (in.substr (start, pos - start));
            }
            else if (rest.compare (0, 4, "<!--") == 0)
            {
                pos += 4;
                ok = skipTo ("-->");
            }
            else if (rest.compare (0, 2, "<?") == 0)
            {
                pos += 2;
                ok = skipTo ("?>");
            }
            else if (rest.compare (0, 2, "<!") == 0)
            {
                ok = false;
            }
            else if (rest[0] == '<')
            {
                ok = tag();
            }
            else if (rest[0] == '&')
            {
                ok = reference();
            }
            else
            {
                result += in[pos++];
            }

            if (! ok)
                return false;
        }
        return true;
    }

private:
    bool skipTo (std::string_view end)
    {
        const auto found = in.find (end, pos);
        if (found == std::string_view::npos)
            return false;
        pos = found + end.size();
        return true;
    }

    bool reference()
    {
        const auto length = entityLength (in, pos);
        result.append (in.substr (pos, length));
        pos += length;
        return length != 0;
    }

    void skipSpace()
    {
        while (pos < in.size() && isSpace (in[pos]))
            result += in[pos++];
    }

    std::string_view name()
    {
        const auto start = pos;
        while (pos < in.size() && isNameCharacter (in[pos]))
            ++pos;
        result.append (in.substr (start, pos - start));
        return in.substr (start, pos - start);
    }

    bool addName (std::string_view n)
    {
        if (n.empty())
            return false;
        names.insert (n);
        return names.size() <= maxDistinctNames;
    }

    bool expect (char c)
    {
        if (pos >= in.size() || in[pos] != c)
            return false;
        result += in[pos++];
        return true;
    }

    // A tag, read as the framework's reader reads it: a closing tag ("</name>") or an opening
    // one ("<name a='1' b=\"2\">" or ".../>"). Nothing inside a tag is taken for CDATA, a
    // comment or an instruction; attribute values hold no "<" and only well-formed references.
    bool tag()
    {
        result += in[pos++];

        if (pos < in.size() && in[pos] == '/')
        {
            result += in[pos++];
            if (name().empty())
                return false;
            skipSpace();
            depth = depth > 0 ? depth - 1 : 0;
            return expect ('>');
        }

        if (! addName (name()))
            return false;

        for (;;)
        {
            skipSpace();
            if (pos >= in.size())
                return false;

            if (in[pos] == '>')
            {
                result += in[pos++];
                return ++depth <= maxDepth;
            }

            if (in[pos] == '/')
            {
                result += in[pos++];
                return depth < maxDepth && expect ('>');
            }

            if (! addName (name()))
                return false;
            skipSpace();
            if (! expect ('='))
                return false;
            skipSpace();
            if (! attributeValue())
                return false;
        }
    }

    bool attributeValue()
    {
        if (pos >= in.size() || (in[pos] != '"' && in[pos] != '\''))
            return false;

        const auto quote = in[pos];
        result += in[pos++];

        while (pos < in.size() && in[pos] != quote)
        {
            if (in[pos] == '<')
                return false;
            if (in[pos] == '&')
            {
                if (! reference())
                    return false;
            }
            else
            {
                result += in[pos++];
            }
        }
        return expect (quote);
    }

    std::string_view in;
    std::string& result;
    size_t pos = 0;
    int depth = 0;
    std::unordered_set<std::string_view> names;
};

} // namespace

std::unique_ptr<juce::XmlElement> GuardedXml::parse (const void* data, size_t size)
{
    const auto* text = static_cast<const char*> (data);
    if (data == nullptr || size > (size_t) std::numeric_limits<int>::max() || ! StrictUtf8::isValid (text, size))
        return nullptr;

    // A leading byte-order mark says no more than that the text is UTF-8.
    if (size >= 3 && std::string_view (text, 3) == "\xef\xbb\xbf")
    {
        text += 3;
        size -= 3;
    }

    std::string cleaned;
    if (! ReaderText (std::string_view (text, size), cleaned).prepare())
        return nullptr;

    // None is left inside a CDATA section either, so the reader meets none at all.
    if (cleaned.find ("<?") != std::string::npos || cleaned.find ("<!--") != std::string::npos)
        return nullptr;

    return juce::XmlDocument::parse (juce::String::fromUTF8 (cleaned.data(), (int) cleaned.size()));
}
} // namespace platform
