#pragma once

#include <juce_core/juce_core.h>

/** The maker's release feed ("products.json"): where it is fetched from, and the pure
    functions that read it. The fetching functions below use these, so tests and the fuzzer
    reach all of the reading without a network. */
class ReleaseFeed
{
public:
    /** Addresses, deadlines and limits of the fetches. */
    struct Settings
    {
        /** Fetched at the same time; the first readable feed wins. */
        juce::StringArray addresses;

        int feedConnectTimeoutMs = 5000;
        /** The feed functions never block their caller longer than this. */
        int feedDeadlineMs = 10000;

        int imageConnectTimeoutMs = 10000;
        int imageDeadlineMs = 180000;
        juce::int64 imageMaxBytes;
    };

    /** The build's addresses (main server, then mirror), replaced by the environment
        variable KIV_RELEASE_FEED when it is set (addresses separated by spaces or commas). */
    static Settings defaultSettings();

    /** The settings in use; the program keeps the defaults, tests replace them. */
    static Settings getSettings();
    static void setSettings (const Settings& settings);

    /** A feed larger than this, or nested deeper, is refused before it is parsed. */
    static constexpr int maxFeedBytes = 1 << 20;
    static constexpr int maxFeedDepth = 64;
    /** Characters of one number literal. */
    static constexpr int maxNumberLength = 64;

    /** The parsed feed: an object whose "products" is an array; void for anything else. */
    static juce::var parse (const juce::String& text);
    /** The same for bytes as they arrive: void when they are not valid UTF-8. */
    static juce::var parse (const void* data, size_t size);

    /** The firmware component's "latest_release" object for the product (its name compared
        without regard to case); void when there is none. */
    static juce::var findRelease (const juce::var& feed, const juce::String& productName, const juce::String& firmwareComponentName);

    /** The release's "device_release_number" cut to 16 bits (0 when missing); 0xFFFF when
        the release is not an object or its number lies beyond the 64-bit integer range. */
    static int releaseNumberOf (const juce::var& release);

    /** The release's "version"; empty when the release is not an object. */
    static juce::String versionOf (const juce::var& release);

    /** The file name an image address is stored under: its last path part, %-escapes
        decoded, cut after the last "/"; "firmware.bin" when that is empty, "." or "..", or
        holds "\\" or a control character. */
    static juce::String imageFileNameFor (const juce::String& address);

    static constexpr const char* fallbackFileName = "firmware.bin";
};

/** The first feed that any address delivers readable; void when none does in time.
    Blocks the caller (at most the feed deadline); run on a juce::Thread, it ends early, void,
    when that thread is asked to stop. */
juce::var fetchProductFeed();

/** Each of these fetches the feed again. */
juce::var findLatestRelease (const juce::String& productName, const juce::String& firmwareComponentName);
int getLatestDeviceReleaseNumber (const juce::String& productName, const juce::String& firmwareComponentName);
juce::String getLatestVersion (const juce::String& productName, const juce::String& firmwareComponentName);

/** Downloads and checks the latest release's image into the folder (the user's private
    update folder when empty, see FirmwareImageDownload); its full path, or empty on any
    failure. */
juce::String downloadLatestRelease (const juce::String& productName, const juce::String& componentName,
                                    const juce::String& destinationFolder);

/** The same for a release already read from the feed (ReleaseFeed::findRelease). Run on a
    juce::Thread, the download ends, failed, when that thread is asked to stop. */
juce::String downloadRelease (const juce::var& release, const juce::String& destinationFolder);
