#pragma once

#include <juce_core/juce_core.h>

/** Opens a file or a web address with the desktop's default program for it. The desktop's
    own opener, "xdg-open", is looked up on PATH and started by its full path with the
    target as its one argument, without a shell, so no character of a name or address is
    ever interpreted and an executable file is opened, never run. */
class DesktopOpener
{
public:
    /** False, with a line to the debugger output, when no opener is found or it could not
        be started. */
    static bool open (const juce::String& target);

    /** The first executable file of that name in the absolute folders of a PATH value; a
        non-existent file when there is none. Relative and empty entries are skipped, so
        nothing in the working directory is ever started. */
    static juce::File findOnPath (const juce::String& program, const juce::String& pathValue);

    static constexpr const char* opener = "xdg-open";
};
