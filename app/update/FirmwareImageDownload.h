#pragma once

#include <juce_core/juce_core.h>

/** Downloads one firmware image and stores it only when it is whole and its MD5 matches.

    The image is written to a temporary file in the destination folder, checked again
    there (size and MD5) and renamed into place; on any failure the temporary file is
    deleted and nothing else changes. The stored name always lies inside the folder, and
    only a regular file of that name is ever replaced. The folder must be private to the user
    (made with mode 0700 when missing; a link, or a folder another user owns or can write
    to, is refused), so no one else can swap the image once it is checked.

    Each image stored is remembered with the checksum it was checked against, so whoever
    programs it later can check the bytes it reads once more. */
class FirmwareImageDownload
{
public:
    struct Limits
    {
        int connectTimeoutMs = 10000;
        int deadlineMs = 180000;
        juce::int64 maxBytes = 0;
    };

    /** address: http or https (spaces are sent as "%20"); checksum: the MD5 as 32
        lower-case hexadecimal digits (compared exactly); destinationFolder: an absolute
        folder path. Returns the stored file's full path, or empty. */
    static juce::String download (const juce::String& address, const juce::String& checksum,
                                  const juce::String& destinationFolder, const Limits& limits);

    /** The folder images go to when the caller names none: "Tessmar/Qoro/Update" in the
        user's cache folder ($XDG_CACHE_HOME when it is absolute, else ~/.cache), each level
        made private, the cache folder too when it is missing (see PrivateFolder::makeChain).
        A default File when it cannot be made so; the debugger line names the folder
        refused and why. */
    static juce::File prepareDefaultFolder();

    /** The checksum the file was checked against when this program stored it; empty for a
        file it did not download. Any thread. */
    static juce::String checksumOfStored (const juce::File& file);
};
