#pragma once

#include "ui/look/CustomLookAndFeel.h"

#include <initializer_list>

/** A look's own colours as a table of ids and values, filled where the look has none yet. */
struct OwnColourTable
{
    struct Entry
    {
        int id;
        juce::uint32 argb;
    };

    static void fillUnset (CustomLookAndFeel& look, std::initializer_list<Entry> entries)
    {
        for (const auto& e : entries)
            look.setColourIfUnset (e.id, juce::Colour (e.argb));
    }
};
