#pragma once

#include <juce_core/juce_core.h>

namespace launcher
{
/** "launcher_config.json": which application to start for which USB product id.
    Read anew at every use; everything it reports goes to the debugger output. */
class LauncherConfig
{
public:
    struct Entry
    {
        int pid = 0;               // USB product id, 0 to 0xFFFF
        juce::String application;  // absolute, or relative to the launcher's folder
    };

    /** Searches the launcher's folder and its sub-folders, then its parent folder and the
        parent's sub-folders, and reads the first file found. A missing or malformed file
        gives an empty list and its error line; malformed entries are skipped. */
    static juce::Array<Entry> load (const juce::File& launcherFolder);

    /** The entries of one configuration text. */
    static juce::Array<Entry> parse (const juce::String& json);

    /** The first "launcher_config.json" in the folder's tree: a folder's own file before
        its sub-folders, sub-folders in name order, symbolic links never followed, regular
        files only, at most platform::FileSearch::maxDepth levels down. */
    static juce::File findIn (const juce::File& folder);

    static constexpr const char* fileName = "launcher_config.json";
};
} // namespace launcher
