/*
 * Turns the host's byte-per-character text back into real characters, all of it or none, and
 * builds the address of a plain error page.
 */
#include "app/registration/EngineText.h"

#include "platform/StrictUtf8.h"

#include <string>

juce::String EngineText::fromHost (const juce::String& text)
{
    std::string bytes;
    bytes.reserve ((size_t) text.length());
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c > 0xff)
            return text;
        bytes.push_back ((char) (unsigned char) c);
    }

    // U+00C3 U+00A9 become bytes C3 A9 and decode to U+00E9; a lone U+00E9 is no valid UTF-8 and
    // stays.
    if (! platform::StrictUtf8::isValid (bytes.data(), bytes.size()))
        return text;
    return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());
}

juce::String EngineText::plainTextPage (const juce::String& text)
{
    return "data:text/plain;charset=utf-8," + juce::URL::addEscapeChars (text, true);
}
