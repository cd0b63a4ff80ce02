#include "app/update/ReleaseFeed.h"

#include "app/update/FirmwareImageDownload.h"
#include "app/update/HttpFetch.h"
#include "device/FirmwareImage.h"
#include "platform/DebugOutput.h"

#include <memory>
#include <mutex>
#include <vector>

#ifndef KIV_RELEASE_FEED_URL
 #define KIV_RELEASE_FEED_URL "https://updates.tessmar.com/products.json"
#endif
#ifndef KIV_RELEASE_FEED_MIRROR_URL
 #define KIV_RELEASE_FEED_MIRROR_URL "https://cdn.tessmar.com/products.json"
#endif

namespace
{
void debugLine (const juce::String& text)
{
    platform::DebugOutput::write (text.toStdString());
}

std::mutex settingsLock;
std::unique_ptr<ReleaseFeed::Settings> currentSettings;

/** Whether the text's arrays and objects nest no deeper than maxDepth; strings are
    skipped, so brackets inside them do not count. The framework's parser recurses once per
    level, so this runs before it. */
bool nestsAtMost (const juce::String& text, int maxDepth)
{
    int depth = 0;
    bool inString = false, escaped = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
        {
            inString = true;
        }
        else if (c == '[' || c == '{')
        {
            if (++depth > maxDepth)
                return false;
        }
        else if (c == ']' || c == '}')
        {
            --depth;
        }
    }

    return true;
}

/** The one place feed text becomes JSON: size and depth are checked first. */
juce::Result parseGuarded (const juce::String& text, juce::var& result)
{
    if (text.getNumBytesAsUTF8() > (size_t) ReleaseFeed::maxFeedBytes)
        return juce::Result::fail ("feed too large");
    if (! nestsAtMost (text, ReleaseFeed::maxFeedDepth))
        return juce::Result::fail ("feed nested too deeply");
    return juce::JSON::parse (text, result);
}

juce::String lowerText (const juce::var& v)
{
    return v.isString() ? v.toString().toLowerCase() : juce::String ("not present");
}

/** One fetch of the feed from one address. */
struct FeedTask
{
    juce::String address;
    std::unique_ptr<HttpFetch> fetch;
};
} // namespace

ReleaseFeed::Settings ReleaseFeed::defaultSettings()
{
    Settings s;
    s.addresses = { KIV_RELEASE_FEED_URL, KIV_RELEASE_FEED_MIRROR_URL };
    s.imageMaxBytes = UacLib::FirmwareImage::maxFileSize;

    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("KIV_RELEASE_FEED", {});
    if (fromEnvironment.trim().isNotEmpty())
    {
        s.addresses = juce::StringArray::fromTokens (fromEnvironment, " ,", "");
        s.addresses.removeEmptyStrings();
    }

    return s;
}

ReleaseFeed::Settings ReleaseFeed::getSettings()
{
    std::lock_guard<std::mutex> guard (settingsLock);
    if (currentSettings == nullptr)
        currentSettings = std::make_unique<Settings> (defaultSettings());
    return *currentSettings;
}

void ReleaseFeed::setSettings (const Settings& settings)
{
    std::lock_guard<std::mutex> guard (settingsLock);
    currentSettings = std::make_unique<Settings> (settings);
}

juce::var ReleaseFeed::parse (const juce::String& text)
{
    juce::var parsed;
    if (text.isEmpty() || parseGuarded (text, parsed).failed())
        return {};

    if (! parsed.isObject() || ! parsed["products"].isArray())
        return {};

    return parsed;
}

juce::var ReleaseFeed::findRelease (const juce::var& feed, const juce::String& productName, const juce::String& componentName)
{
    const auto* products = feed["products"].getArray();
    if (products == nullptr)
        return {};

    const auto product = productName.toLowerCase();

    for (const auto& p : *products)
    {
        if (lowerText (p["name"]) != product)
            continue;

        if (const auto* components = p["components"].getArray())
            for (const auto& c : *components)
                if (lowerText (c["name"]) == componentName && c["latest_release"].isObject())
                    return c["latest_release"];
    }

    return {};
}

int ReleaseFeed::releaseNumberOf (const juce::var& release)
{
    if (! release.isObject())
        return 0xffff;

    const auto number = release["device_release_number"];
    if (number.isVoid())
        return 0;

    return (int) ((juce::int64) number & 0xffff);
}

juce::String ReleaseFeed::versionOf (const juce::var& release)
{
    return release.isObject() ? release["version"].toString() : juce::String();
}

juce::String ReleaseFeed::imageFileNameFor (const juce::String& address)
{
    auto name = juce::URL::removeEscapeChars (juce::URL (address).getFileName());
    name = name.fromLastOccurrenceOf ("/", false, false);

    bool unsafe = name.isEmpty() || name == "." || name == ".." || name.containsChar ('\\') || name.containsChar ('/');
    for (auto p = name.getCharPointer(); ! unsafe && ! p.isEmpty(); ++p)
        unsafe = *p < 0x20 || *p == 0x7f;

    return unsafe ? juce::String (fallbackFileName) : name;
}

juce::var fetchProductFeed()
{
    const auto settings = ReleaseFeed::getSettings();
    juce::WaitableEvent anyFinished;

    HttpFetch::Options options;
    options.connectTimeoutMs = settings.feedConnectTimeoutMs;
    options.maxBytes = ReleaseFeed::maxFeedBytes;

    std::vector<FeedTask> tasks;
    for (const auto& address : settings.addresses)
    {
        FeedTask task { address, nullptr };
        const juce::URL url (address);
        if (url.isWellFormed() && HttpFetch::isFetchable (url))
            task.fetch = std::make_unique<HttpFetch> (url, options, &anyFinished);
        tasks.push_back (std::move (task));
    }

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, settings.feedDeadlineMs);
    juce::var result;

    while (result.isVoid() && ! tasks.empty())
    {
        bool handled = false;

        for (auto it = tasks.begin(); it != tasks.end() && ! handled; ++it)
        {
            if (it->fetch == nullptr)
            {
                debugLine ("Error: Updare URL: " + it->address + ":  failed with no task");
            }
            else if (! it->fetch->isDone())
            {
                continue;
            }
            else if (! it->fetch->succeeded())
            {
                debugLine ("Error: Updare URL: " + it->address + ":  failed with error");
            }
            else
            {
                result = ReleaseFeed::parse (it->fetch->getBody().toString());
                debugLine (result.isVoid() ? "Error: Updare URL: " + it->address + ":  parsing failed"
                                           : "Updare URL: " + it->address + " succeeded");
            }

            tasks.erase (it);
            handled = true;
        }

        if (handled)
            continue;

        const auto now = juce::Time::getMillisecondCounter();
        if (now >= deadline)
        {
            for (auto& t : tasks)
                debugLine ("Error: Updare URL: " + t.address + ":  failed with error");
            break;
        }

        anyFinished.wait ((double) (deadline - now));
    }

    // Cancels the fetches still running; each worker ends within a second.
    for (auto& t : tasks)
        t.fetch->cancel();
    tasks.clear();

    return result;
}

juce::var findLatestRelease (const juce::String& productName, const juce::String& componentName)
{
    return ReleaseFeed::findRelease (fetchProductFeed(), productName, componentName);
}

int getLatestDeviceReleaseNumber (const juce::String& productName, const juce::String& componentName)
{
    return ReleaseFeed::releaseNumberOf (findLatestRelease (productName, componentName));
}

juce::String getLatestVersion (const juce::String& productName, const juce::String& componentName)
{
    return ReleaseFeed::versionOf (findLatestRelease (productName, componentName));
}

juce::String downloadLatestRelease (const juce::String& productName, const juce::String& componentName,
                                    const juce::String& destinationFolder)
{
    const auto release = findLatestRelease (productName, componentName);
    if (! release.isObject())
        return {};

    const auto folder = destinationFolder.isNotEmpty()
                            ? destinationFolder
                            : juce::File::getSpecialLocation (juce::File::tempDirectory).getFullPathName() + "/Tessmar/Qoro/Update/";

    const auto checksum = release["binary"]["checksum"].toString();
    const auto url = release["binary"]["url"];
    debugLine (juce::JSON::toString (release, true));
    debugLine (url.toString());

    if (! url.isString())
        return {};

    const auto settings = ReleaseFeed::getSettings();
    FirmwareImageDownload::Limits limits;
    limits.connectTimeoutMs = settings.imageConnectTimeoutMs;
    limits.deadlineMs = settings.imageDeadlineMs;
    limits.maxBytes = settings.imageMaxBytes;

    return FirmwareImageDownload::download (url.toString(), checksum, folder, limits);
}
