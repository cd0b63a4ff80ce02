#pragma once

#include "platform/RegularFileReader.h"

#include <juce_core/juce_core.h>

namespace platform
{
/** Finding a named file in a folder tree, the same way wherever the system looks for one
    ("custom.ini", "launcher_config.json"): a folder's own file before its sub-folders,
    sub-folders in name order, symbolic links never followed, a bounded depth, and only
    regular files (a FIFO or device of that name would block whoever reads it). */
class FileSearch
{
public:
    /** Levels of sub-folders searched below the starting folder. */
    static constexpr int maxDepth = 8;

    /** The first regular file called fileName in the folder's tree, or File() when none. */
    static juce::File findFirst (const juce::File& folder, const juce::String& fileName, int depth = maxDepth);

    /** True for an existing regular file, whatever a symbolic link to it; false for folders,
        FIFOs, sockets and devices. */
    static bool isRegularFile (const juce::File& file);

    /** A found file's text (a byte-order mark read as the framework reads one), through
        RegularFileReader: whatever has taken the file's name since it was found, nothing but
        a regular file is opened. text is empty unless the status is ok. */
    static RegularFileReader::Status readText (const juce::File& file, size_t maxBytes, juce::String& text);
};
} // namespace platform
