/*
 * Downloads a firmware image into a private folder and hands out its path only once size and MD5
 * checksum match. The bytes go to a temporary file beside the target, which replaces the target as
 * the last step, so a failed or cancelled download leaves an earlier image as it was. Each stored
 * image's checksum is kept in a process-wide table under a lock, where checksumOfStored finds it
 * by full path. Every refusal gives an empty result.
 */
#include "app/update/FirmwareImageDownload.h"

#include "app/update/HttpFetch.h"
#include "app/update/ReleaseFeed.h"
#include "platform/DebugOutput.h"
#include "platform/PrivateFolder.h"

#include <juce_cryptography/juce_cryptography.h>

#include <cstdlib>
#include <map>
#include <mutex>

namespace
{
void debugLine (const juce::String& text)
{
    platform::DebugOutput::write (text.toStdString());
}

/** The target inside the folder, or a default File when it would escape it or replace
    anything but a regular file. */
juce::File targetIn (const juce::File& folder, const juce::String& name)
{
    // getChildFile resolves "..", so a name such as "../x" gives a target with another parent and
    // is refused.
    const auto target = folder.getChildFile (name);
    if (target.getParentDirectory() != folder || target.isDirectory() || target.isSymbolicLink())
        return {};
    if (target.exists() && ! target.existsAsFile())
        return {};
    return target;
}

/** Made private when missing (its parents as usual); false when it is not private. */
bool preparePrivateFolder (const juce::File& folder)
{
    const auto parent = folder.getParentDirectory();
    if (! parent.isDirectory() && ! parent.createDirectory())
        return false;

    return platform::PrivateFolder::make (folder.getFullPathName().toStdString());
}

// Held in memory only, so it knows just the images stored by this process.
struct StoredImages
{
    std::mutex lock;
    std::map<juce::String, juce::String> checksums;   // full path -> checksum

    static StoredImages& get()
    {
        static StoredImages instance;
        return instance;
    }
};
} // namespace

juce::File FirmwareImageDownload::prepareDefaultFolder()
{
    juce::File cache;
    // A relative XDG_CACHE_HOME is ignored like an unset one, and ".cache" in the home folder is
    // used.
    if (const auto* xdg = std::getenv ("XDG_CACHE_HOME"); xdg != nullptr && juce::File::isAbsolutePath (xdg))
        cache = juce::File (xdg);
    else
        cache = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".cache");

    const juce::String below = "Tessmar/Qoro/Update";
    if (const auto refusal = platform::PrivateFolder::makeChain (cache.getFullPathName().toStdString(), below.toStdString()))
    {
        platform::DebugOutput::write ("Error: the firmware download folder is not private: " + refusal.folder + ": "
                                      + refusal.reason);
        return {};
    }

    return cache.getChildFile (below);
}

juce::String FirmwareImageDownload::checksumOfStored (const juce::File& file)
{
    auto& stored = StoredImages::get();
    const std::lock_guard<std::mutex> guard (stored.lock);
    const auto found = stored.checksums.find (file.getFullPathName());
    // The text is copied out while the lock is still held; a file not in the table gives empty
    // text.
    return found != stored.checksums.end() ? found->second : juce::String();
}

juce::String FirmwareImageDownload::download (const juce::String& addressText, const juce::String& checksum,
                                              const juce::String& destinationFolder, const Limits& limits)
{
    // Only spaces are escaped: "a b.bin" becomes "a%20b.bin". The file name below is derived from
    // this escaped form too.
    const auto escaped = addressText.replace (" ", "%20");
    const juce::URL address (escaped);

    if (! address.isWellFormed() || ! HttpFetch::isFetchable (address))
    {
        debugLine ("Error: firmware image address refused: " + escaped);
        return {};
    }

    if (! juce::File::isAbsolutePath (destinationFolder))
        return {};

    const juce::File folder (destinationFolder);
    const auto target = targetIn (folder, ReleaseFeed::imageFileNameFor (escaped));
    // The name is checked first, so a refused one does not create the folder.
    if (target == juce::File() || ! preparePrivateFolder (folder))
    {
        debugLine ("Error: cannot store the firmware image in " + destinationFolder);
        return {};
    }

    // Removed by its destructor on every early return below.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    bool whole = false, cancelled = false;
    juce::int64 received = 0;
    {
        // The inner block closes the stream before the file is measured and hashed. The fetch is
        // declared after its sink, so it is destroyed first.
        juce::FileOutputStream out (temporary.getFile(), 16384);
        if (out.failedToOpen())
            return {};

        HttpFetch::Options options;
        options.connectTimeoutMs = limits.connectTimeoutMs;
        options.maxBytes = limits.maxBytes;
        options.sink = &out;

        HttpFetch fetch (address, options);
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, limits.deadlineMs);
        // Waking every 50 ms bounds how late a thread's exit request or the deadline is noticed.
        while (! fetch.waitUntilDone (50))
        {
            // A caller waiting on a thread of its own may give up.
            if (juce::Thread::currentThreadShouldExit())
            {
                debugLine ("Firmware image download cancelled: " + escaped);
                cancelled = true;
                fetch.cancel();
                break;
            }

            if (juce::Time::getMillisecondCounter() >= deadline)
            {
                debugLine ("Error: firmware image download timed out: " + escaped);
                fetch.cancel();
                break;
            }
        }
        // Waits for the end even after a cancel, since the fetch may still be writing to the
        // stream.
        fetch.waitUntilDone (-1);

        whole = fetch.succeeded();
        received = fetch.getBytesReceived();
        // Flushed before the status is read, so a write error in the last buffered bytes also
        // counts as a failure.
        out.flush();
        whole = whole && out.getStatus().wasOk();
    }

    if (cancelled)
        return {};

    if (! whole)
    {
        debugLine ("Error: firmware image download failed: " + escaped);
        return {};
    }

    const auto stored = temporary.getFile();
    // The size on disk must equal the bytes received, which catches a short write. The checksum is
    // compared as text with lower-case hex digits, so the caller must pass it in that form.
    if (stored.getSize() != received || received > limits.maxBytes
        || juce::MD5 (stored).toHexString() != checksum)
    {
        debugLine ("Error: firmware image checksum mismatch: " + escaped);
        return {};
    }

    // The target may have appeared meanwhile: check it again before replacing it.
    if (targetIn (folder, target.getFileName()) == juce::File() || ! temporary.overwriteTargetFileWithTemporary())
        return {};

    {
        auto& images = StoredImages::get();
        const std::lock_guard<std::mutex> guard (images.lock);
        // Recorded only after the replacement has succeeded; a later download to the same path
        // overwrites the entry.
        images.checksums[target.getFullPathName()] = checksum;
    }

    return target.getFullPathName();
}
