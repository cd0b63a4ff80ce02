#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

namespace platform
{
/** XML from untrusted sources. The framework's reader is not safe on hostile text: it loops
    for ever on a comment or processing instruction followed by text inside an element
    ("<a><!-- x -->b</a>"), reads past the end of broken UTF-8 or an unfinished character
    reference ("&#x"), decodes overlong UTF-8 ("\xc0\xbc" as "<"), expands document-type
    entities without bound, recurses once per nesting level and slows with the square of the
    number of distinct element and attribute names. */
class GuardedXml
{
public:
    /** Parses bytes as XML when they are strict UTF-8 without a zero byte (after a leading
        byte-order mark, which is skipped), hold no document type, only well-formed references
        and plain tags (name="value" attributes, no "<" in a value), nest at most 64 levels deep
        and use at most 1000 distinct element and attribute names; comments and processing
        instructions (the XML declaration among them) are taken out first. Null otherwise, or
        when the text is no XML document. */
    static std::unique_ptr<juce::XmlElement> parse (const void* data, size_t size);
};
} // namespace platform
