#pragma once

#include <juce_core/juce_core.h>

/** Writes a file so that it is either wholly old or wholly new at every moment: the text
    goes to a hidden temporary file in the same folder (".<name>.tmp", ".<name>.tmp2", ...:
    never ending in ".xml", so a leftover is never taken for a preset), is flushed and then
    renamed over the target. A writer killed before the rename leaves its temporary file
    behind; the next successful write of the same target removes those. */
struct SafeFileWriter
{
    /** Replaces target's content; false, leaving the old file as it was, on any failure. */
    static bool replace (const juce::File& target, const juce::String& text);

    /** Creates target with the text; false, touching nothing, when it exists already or
        anything fails. */
    static bool createNew (const juce::File& target, const juce::String& text);

    /** Moves source to target; false, touching nothing, when target exists. */
    static bool moveWithoutReplacing (const juce::File& source, const juce::File& target);

private:
    static juce::File writeTemporary (const juce::File& target, const juce::String& text);

    /** Removes the regular files beside target named as its temporary files are. */
    static void removeStaleTemporaries (const juce::File& target);
};
