// Feeds arbitrary text to the release-feed reader: parse, find each product's firmware
// release, and read its number, version and image file name. The stored name must be
// one plain file name, never one that escapes or names a folder.

#include "app/update/ReleaseFeed.h"
#include "platform/StrictUtf8.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{
void check (bool condition)
{
    if (! condition)
        __builtin_trap();
}

void checkFileName (const juce::String& name)
{
    check (name.isNotEmpty() && name != "." && name != "..");
    check (! name.containsChar ('/') && ! name.containsChar ('\\'));
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        check (*p >= 0x20 && *p != 0x7f);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto feed = ReleaseFeed::parse (data, size);

    if (const auto* products = feed["products"].getArray())
    {
        for (const auto& product : *products)
        {
            const auto release = ReleaseFeed::findRelease (feed, product["name"].toString(), "firmware");
            const auto number = ReleaseFeed::releaseNumberOf (release);
            check (number >= 0 && number <= 0xffff);
            check (release.isObject() || (number == 0xffff && ReleaseFeed::versionOf (release).isEmpty()));
            checkFileName (ReleaseFeed::imageFileNameFor (release["binary"]["url"].toString()));
        }
    }

    // Any text at all may end up as an image address (text is strict UTF-8 once the feed
    // reader has checked it; the framework's own strings assume nothing less).
    const auto* chars = reinterpret_cast<const char*> (data);
    if (size <= (size_t) std::numeric_limits<int>::max() && platform::StrictUtf8::isValid (chars, size))
        checkFileName (ReleaseFeed::imageFileNameFor (juce::String::fromUTF8 (chars, (int) size)));
    return 0;
}
