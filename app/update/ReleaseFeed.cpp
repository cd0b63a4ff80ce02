/*
 * Fetches the product feed from the configured addresses at the same time and takes the first
 * answer that parses. The result passes from fetchProductFeed() through ReleaseFeed::parse() to
 * findRelease(), and the release found there gives the number, the version or the image download.
 * Failure travels along this path as a void value, which each later step accepts and turns into
 * its own "nothing" result. The settings are shared between threads and are copied under a lock
 * when a fetch or download begins. The fetch blocks its caller, up to the feed deadline.
 */
#include "app/update/ReleaseFeed.h"

#include "app/update/FirmwareImageDownload.h"
#include "app/update/HttpFetch.h"
#include "device/FirmwareImage.h"
#include "platform/DebugOutput.h"
#include "platform/GuardedJson.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#ifndef KIV_RELEASE_FEED_URL
 #define KIV_RELEASE_FEED_URL "https://updates.example.com/kiv/products.json"
#endif
#ifndef KIV_RELEASE_FEED_MIRROR_URL
 #define KIV_RELEASE_FEED_MIRROR_URL "https://mirror.example.com/kiv/products.json"
#endif

namespace
{
void debugLine (const juce::String& text)
{
    platform::DebugOutput::write (text.toStdString());
}

// currentSettings() returns a reference to the shared object, so this must be held for as long as
// that reference is used.
std::mutex settingsLock;

/** The settings in force, made on first use from the defaults. A function's static is made
    after the framework's count of live string arrays and so is gone before that count is
    checked at exit; a pointer at namespace scope outlived it and was reported as a leak. */
ReleaseFeed::Settings& currentSettings()
{
    static ReleaseFeed::Settings settings = ReleaseFeed::defaultSettings();
    return settings;
}

/** The one place feed text becomes JSON: size, nesting and number literals are checked first. */
juce::Result parseGuarded (const juce::String& text, juce::var& result)
{
    return platform::GuardedJson::parse (text, { (size_t) ReleaseFeed::maxFeedBytes, ReleaseFeed::maxFeedDepth, ReleaseFeed::maxNumberLength },
                                         result);
}

// An entry whose name is missing or not a string gets a text of its own, so it does not match an
// empty product name.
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

    // The variable replaces both built-in addresses. Spaces and commas both separate, so "a, b"
    // also yields an empty token between the two, which is removed. Commas alone leave no address,
    // and the fetch then returns void at once.
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("KIV_RELEASE_FEED", {});
    if (fromEnvironment.trim().isNotEmpty())
    {
        s.addresses = juce::StringArray::fromTokens (fromEnvironment, " ,", "");
        s.addresses.removeEmptyStrings();
    }

    return s;
}

// Returns a copy, so a fetch under way keeps its values when setSettings() is called meanwhile.
ReleaseFeed::Settings ReleaseFeed::getSettings()
{
    std::lock_guard<std::mutex> guard (settingsLock);
    return currentSettings();
}

void ReleaseFeed::setSettings (const Settings& settings)
{
    std::lock_guard<std::mutex> guard (settingsLock);
    currentSettings() = settings;
}

// Anything but an object with a "products" array counts as no feed. This lets fetchProductFeed()
// go on to another address when a server answers 200 with some other content.
juce::var ReleaseFeed::parse (const juce::String& text)
{
    juce::var parsed;
    if (text.isEmpty() || parseGuarded (text, parsed).failed())
        return {};

    if (! parsed.isObject() || ! parsed["products"].isArray())
        return {};

    return parsed;
}

// The order of the tests matters: an empty body is refused before data is touched, and the size
// limit comes before the casts to int.
juce::var ReleaseFeed::parse (const void* data, size_t size)
{
    // The framework's string functions trust their text to be valid UTF-8 and to end at
    // its first zero byte, which JSON text never holds.
    if (size == 0 || size > (size_t) maxFeedBytes || std::memchr (data, 0, size) != nullptr
        || ! juce::CharPointer_UTF8::isValidString (static_cast<const char*> (data), (int) size))
        return {};

    return parse (juce::String::fromUTF8 (static_cast<const char*> (data), (int) size));
}

// The product name matches in any case, but only the feed's side of the component name is lowered,
// so componentName must be given in lower case. A matching component without a release object does
// not end the search; later components and later products of the same name are still tried.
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

// 0xffff means that no release is known, 0 that the release carries no number. Otherwise the low
// 16 bits count, so 65537 gives 1.
int ReleaseFeed::releaseNumberOf (const juce::var& release)
{
    if (! release.isObject())
        return 0xffff;

    const auto number = release["device_release_number"];
    if (number.isVoid())
        return 0;

    // A number past the 64-bit range (1e300) has no integer to cut: no release can be told.
    if (number.isDouble())
    {
        const auto value = (double) number;
        // Written as a negated range so that NaN, which fails both comparisons, is refused too.
        // The upper bound is excluded because 2^63 itself does not fit, while -2^63 does.
        if (! (value >= -9223372036854775808.0 && value < 9223372036854775808.0))
            return 0xffff;
    }

    return (int) ((juce::int64) number & 0xffff);
}

juce::String ReleaseFeed::versionOf (const juce::var& release)
{
    return release.isObject() ? release["version"].toString() : juce::String();
}

juce::String ReleaseFeed::imageFileNameFor (const juce::String& address)
{
    // Decoded as the framework's removeEscapeChars does ("+" a space, %XX a byte), but a
    // result that is not valid UTF-8, or holds a control character, is refused.
    const auto encoded = juce::URL (address).getFileName().replaceCharacter ('+', ' ');
    juce::MemoryOutputStream bytes;
    bool unsafe = false;

    for (auto p = encoded.toRawUTF8(); *p != 0 && ! unsafe; ++p)
    {
        auto byte = (unsigned char) *p;
        // The text ends in a zero byte, which is no hex digit, so a "%" at the very end stops the
        // test before p[2] is read and stays a plain character. "%41" gives 4 * 16 + 1 = 65, the
        // letter A.
        if (byte == '%' && juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) p[1]) >= 0
            && juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) p[2]) >= 0)
        {
            byte = (unsigned char) (juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) p[1]) * 16
                                    + juce::CharacterFunctions::getHexDigitValue ((juce::juce_wchar) (unsigned char) p[2]));
            p += 2;
        }

        // This also catches "%00", which would otherwise end the name early.
        unsafe = byte < 0x20 || byte == 0x7f;
        bytes.writeByte ((char) byte);
    }

    const auto* data = static_cast<const char*> (bytes.getData());
    const auto size = (int) bytes.getDataSize();
    if (unsafe || ! juce::CharPointer_UTF8::isValidString (data, size))
        return fallbackFileName;

    // Decoding can bring new slashes, so the name is cut a second time: "x%2Fy.bin" becomes
    // "y.bin". An address ending in a slash leaves nothing, and the fallback name is used.
    const auto name = juce::String::fromUTF8 (data, size).fromLastOccurrenceOf ("/", false, false);
    if (name.isEmpty() || name == "." || name == ".." || name.containsChar ('\\') || name.containsChar ('/'))
        return fallbackFileName;

    // Overlong UTF-8 sequences pass the byte check above and decode to control characters.
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7f)
            return fallbackFileName;

    return name;
}

// Returns void when no address gives a usable feed before the deadline, or when the calling
// juce::Thread is asked to exit. Each pass handles at most one ended task and then starts again
// from the front, so of several that have ended, the one listed first is looked at first.
juce::var fetchProductFeed()
{
    const auto settings = ReleaseFeed::getSettings();
    // Shared by all the fetches. It is declared before the tasks so that it is destroyed after
    // them.
    juce::WaitableEvent anyFinished;

    HttpFetch::Options options;
    options.connectTimeoutMs = settings.feedConnectTimeoutMs;
    options.maxBytes = ReleaseFeed::maxFeedBytes;

    std::vector<FeedTask> tasks;
    for (const auto& address : settings.addresses)
    {
        FeedTask task { address, nullptr };
        const juce::URL url (address);
        // An address that cannot be fetched still gets a task, without a fetch, so that the loop
        // below reports it.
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
                const auto& body = it->fetch->getBody();
                // A body that does not parse leaves result void, so the loop goes on with the
                // remaining addresses.
                result = ReleaseFeed::parse (body.getData(), body.getSize());
                debugLine (result.isVoid() ? "Error: Updare URL: " + it->address + ":  parsing failed"
                                           : "Updare URL: " + it->address + " succeeded");
            }

            tasks.erase (it);
            handled = true;
        }

        if (handled)
            continue;

        const auto now = juce::Time::getMillisecondCounter();
        // A caller waiting on a thread of its own may give up: the user's choice, no failure.
        if (juce::Thread::currentThreadShouldExit())
        {
            for (auto& t : tasks)
                debugLine ("Updare URL: " + t.address + ":  cancelled");
            break;
        }

        // Reached only after a pass that found no ended task, so an answer already in hand is used
        // even when the deadline has gone by.
        if (now >= deadline)
        {
            for (auto& t : tasks)
                debugLine ("Error: Updare URL: " + t.address + ":  failed with error");
            break;
        }

        // The wait ends early when a fetch signals. The 50 ms cap bounds how late an exit request
        // is noticed, since that does not signal this event. now is below deadline here, so the
        // difference is positive.
        anyFinished.wait (juce::jmin (50, (int) (deadline - now)));
    }

    // The fetches still running are cancelled and left to end away from the caller.
    for (auto& t : tasks)
        HttpFetch::retire (std::move (t.fetch));
    tasks.clear();

    return result;
}

juce::var findLatestRelease (const juce::String& productName, const juce::String& componentName)
{
    return ReleaseFeed::findRelease (fetchProductFeed(), productName, componentName);
}

// Each call fetches the feed anew, as getLatestVersion() does. Asking findLatestRelease() once
// gives both answers from the same release.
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
    return downloadRelease (findLatestRelease (productName, componentName), destinationFolder);
}

// Takes a release already found, so the feed is not fetched again. The result is empty when the
// release is void, no default folder can be prepared or the address is not a string.
juce::String downloadRelease (const juce::var& release, const juce::String& destinationFolder)
{
    if (! release.isObject())
        return {};

    auto folder = destinationFolder;
    if (folder.isEmpty())
    {
        const auto own = FirmwareImageDownload::prepareDefaultFolder();
        if (own == juce::File())
            return {};
        // The full path of a folder has no separator at its end, so one is added; a folder given
        // by the caller is passed on unchanged.
        folder = own.getFullPathName() + "/";
    }

    const auto checksum = release["binary"]["checksum"].toString();
    const auto url = release["binary"]["url"];
    debugLine (juce::JSON::toString (release, true));
    debugLine (url.toString());

    // Tested by type because toString() would turn a number into text as well.
    if (! url.isString())
        return {};

    // The image has its own time-outs and size limit, separate from those of the feed.
    const auto settings = ReleaseFeed::getSettings();
    FirmwareImageDownload::Limits limits;
    limits.connectTimeoutMs = settings.imageConnectTimeoutMs;
    limits.deadlineMs = settings.imageDeadlineMs;
    limits.maxBytes = settings.imageMaxBytes;

    return FirmwareImageDownload::download (url.toString(), checksum, folder, limits);
}
