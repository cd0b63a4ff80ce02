#include "app/update/AppcastParser.h"

#include "platform/DebugOutput.h"
#include "platform/GuardedXml.h"

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace
{
// The leading integer of a token (optional spaces and sign, then digits; 0 for none),
// held at the int64 limits instead of wrapping on a long run of digits.
int64_t versionComponent (const juce::String& token)
{
    auto p = token.getCharPointer();
    while (p.isWhitespace())
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
        negative = (p.getAndAdvance() == '-');

    constexpr auto limit = std::numeric_limits<int64_t>::max();
    int64_t magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p)
    {
        const int digit = (int) (*p - '0');
        magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
    }

    return negative ? -magnitude : magnitude;
}

juce::StringArray versionTokens (const juce::String& version)
{
    juce::StringArray tokens;
    tokens.addTokens (version, "vV.", juce::StringRef());
    tokens.removeEmptyStrings();
    return tokens;
}

const juce::XmlElement* enclosureOf (const juce::XmlElement& item)
{
    return item.getChildByName ("enclosure");
}

juce::String versionOf (const juce::XmlElement& item)
{
    auto* enclosure = enclosureOf (item);
    return enclosure != nullptr ? enclosure->getStringAttribute ("sparkle:version") : juce::String();
}

juce::String notFound (const char* diagnostic)
{
    platform::DebugOutput::write (diagnostic);
    return {};
}
} // namespace

std::unique_ptr<juce::XmlElement> parseAppcast (const void* data, size_t size)
{
    return platform::GuardedXml::parse (data, size);
}

int isVersionNumberGreater (const juce::String& first, const juce::String& second)
{
    const auto a = versionTokens (first);
    const auto b = versionTokens (second);

    for (int i = 0; i < a.size(); ++i)
    {
        const auto x = versionComponent (a[i]);
        const auto y = i < b.size() ? versionComponent (b[i]) : 0;

        if (y < x)
            return -1;
        if (x < y)
            return 1;
    }

    return 0;
}

juce::String getLatestVersionNumber (const juce::XmlElement* appcast)
{
    if (appcast == nullptr)
        return {};

    if (! appcast->hasTagName ("rss"))
        return notFound ("getLatestVersionNumber: RSS tag not found");

    auto* channel = appcast->getChildByName ("channel");
    if (channel == nullptr)
        return notFound ("getLatestVersionNumber: Channel not found");

    // The comparison is not an ordering (a shorter version equals every longer one it
    // begins), so the newest item is found by one scan: an item replaces the newest so
    // far only when it is greater, and the first wins among equals.
    const juce::XmlElement* newest = nullptr;
    juce::String newestVersion;
    for (auto* item : channel->getChildWithTagNameIterator ("item"))
    {
        const auto version = versionOf (*item);
        if (newest == nullptr || isVersionNumberGreater (version, newestVersion) < 0)
        {
            newest = item;
            newestVersion = version;
        }
    }

    if (newest == nullptr)
        return notFound ("getLatestVersionNumber: No items found");

    if (enclosureOf (*newest) == nullptr)
        return notFound ("getLatestVersionNumber: Latest release not found");

    return newestVersion;
}
