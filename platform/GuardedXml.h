#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <memory>

namespace platform
{
/** XML from untrusted sources. The framework's reader is not safe on hostile text: it loops
    for ever on a comment or processing instruction followed by text inside an element
    ("<a><!-- x -->b</a>"), reads past the end of broken UTF-8 or an unfinished character
    reference ("&#x"), decodes overlong UTF-8 ("\xc0\xbc" as "<") and expands document-type
    entities without bound. */
class GuardedXml
{
public:
    /** Parses bytes as XML when they are strict UTF-8 without a zero byte, hold no document
        type and only well-formed references; comments and processing instructions (the XML
        declaration among them) are taken out first. Null otherwise, or when the text is no
        XML document. */
    static std::unique_ptr<juce::XmlElement> parse (const void* data, size_t size);
};
} // namespace platform
