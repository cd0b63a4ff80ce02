#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The framework keeps two caches that outlive a change of look: the typefaces found for each
    font name, and the laid-out lines of the last texts drawn (one cache for each of the
    single-line, multi-line, boxed and fitted drawing calls). Both are keyed by the font's name
    and size, not by its typeface, so after a change of look a text already drawn would keep
    the glyph positions of the old look's typeface (letters spread apart, or a line broken that
    fits). Whoever makes a look the default, or takes one away, empties them here. */
class FontCaches
{
public:
    /** Empties both caches. The lines are pushed out by laying out others under the default
        look, which must be whole (not being destroyed). */
    static void clear();

    /** For a look's destructor: clears both caches when another look is the default by now
        (the usual order: the new look is made the default, then the old one is deleted), and
        only the typefaces while the dying look is still the default. */
    static void lookDestroyed (const juce::LookAndFeel& look);

    /** The framework's number of lines kept in each of its caches. */
    static constexpr int frameworkLinesKept = 128;
};
