#pragma once

#include <juce_core/juce_core.h>

/** Turns preset names into file names inside the presets folder. A name is never a path:
    separators, "..", absolute names and names the file system reserves cannot leave the
    folder or reach a device. */
struct PresetFileName
{
    static constexpr int maxLength = 20;

    /** The name as a preset file stores it, so that it reads back as written: an unpaired
        surrogate becomes U+FFFD, control characters and the non-characters U+FFFE and U+FFFF
        are left out. Empty when nothing usable is left. */
    static juce::String storedName (const juce::String& name);

    /** The stem a preset is saved under: the stored name in lower case, without spaces or
        any of "#%&*:<>?\/|, outer dots and spaces trimmed until none is left, at most 20
        characters; "preset" when nothing is left or the stem names a device (con, nul,
        com1...). */
    static juce::String stemFor (const juce::String& name);

    /** The stem a renamed preset takes: the same rules, but case and inner spaces kept. */
    static juce::String renamedStemFor (const juce::String& name);

    /** The file <stem>.xml in the folder; an invalid file when it would not be a direct
        child of the folder. */
    static juce::File childFile (const juce::File& folder, const juce::String& stem);
};
