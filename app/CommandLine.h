#pragma once

#include <juce_core/juce_core.h>

namespace tessmar
{
/** What the program's command line asks for. Parameters are compared whole, exactly and
    case-sensitively; unknown ones are ignored. */
struct CommandLine
{
    /** "-exitall": start up, then quit. */
    bool exitAll = false;

    /** "--tests", once per occurrence: run the built-in unit tests, then start normally. */
    int testRuns = 0;

    /** "--gui-type=modern" / "--gui-type=classic", in the order given. */
    juce::StringArray guiTypes;

    /** "--preset <file>": the last one wins; a trailing "--preset" is ignored. */
    juce::String presetText;

    /** "--clock-correction <number>": the last one wins; text that is no number gives 0,
        a value that is not finite (nan, inf), beyond a float's range or overlong
        (platform::NumberText) is ignored. */
    float clockCorrection = 0.0f;

    /** Walks the parameter array. */
    static CommandLine parse (const juce::StringArray& parameters);

    /** The preset file the text names: none for empty text, an absolute path as it is,
        anything else under the working directory. */
    static juce::File resolvePresetFile (const juce::String& text, const juce::File& workingDirectory);
};
} // namespace tessmar
