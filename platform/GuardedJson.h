#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace platform
{
/** JSON from untrusted sources (the launcher's configuration, the release feed, the appcast):
    the text is measured before the framework's recursive parser sees it, so an oversized
    file, deep nesting or an overlong number is refused instead of crashing or wrapping. */
class GuardedJson
{
public:
    struct Limits
    {
        size_t maxBytes;
        int maxDepth;
        int maxNumberLength;
    };

    /** Parses text as JSON when it keeps within the limits (size in UTF-8 bytes, nesting of
        arrays/objects, characters of one number literal); otherwise returns a failed Result
        with a short reason and leaves result void. Never recurses deeper than maxDepth. */
    static juce::Result parse (const juce::String& text, const Limits& limits, juce::var& result);
};
} // namespace platform
