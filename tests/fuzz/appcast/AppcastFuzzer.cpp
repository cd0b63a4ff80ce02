// Reads arbitrary bytes as an appcast, asks for the latest version of the appcast it may be, and
// compares every pair of versions the items name: results are -1, 0 or 1, a text compares
// equal to itself, and the latest version is empty or one of the items' versions.

#include "app/update/AppcastParser.h"
#include "platform/DebugOutput.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace
{
void check (bool condition)
{
    if (! condition)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const bool quiet = [] { platform::DebugOutput::setCapture ([] (const std::string&) {}); return true; }();
    (void) quiet;

    const auto root = parseAppcast (data, size);
    const auto latest = getLatestVersionNumber (root.get());

    juce::StringArray versions;
    if (root != nullptr)
        if (auto* channel = root->getChildByName ("channel"))
            for (auto* item : channel->getChildWithTagNameIterator ("item"))
                if (auto* enclosure = item->getChildByName ("enclosure"))
                    versions.add (enclosure->getStringAttribute ("sparkle:version"));

    check (latest.isEmpty() || versions.contains (latest));

    // The text itself as one more version, so that arbitrary text reaches the comparison too.
    if (juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (data), (int) std::min (size, (size_t) 64)))
        versions.add (juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) std::min (size, (size_t) 64)));
    for (int i = 0; i < versions.size() && i < 16; ++i)
    {
        check (isVersionNumberGreater (versions[i], versions[i]) == 0);
        for (int j = 0; j < versions.size() && j < 16; ++j)
        {
            const auto r = isVersionNumberGreater (versions[i], versions[j]);
            check (r >= -1 && r <= 1);
        }
    }
    return 0;
}
