#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The scroll bar of the classic and modern looks: the framework's V2 scroll bar (slot and
    thumb with their shading) with corner radii of a quarter of the bar's breadth instead of a
    half. The look is asked whether it specifies a track colour, as the V2 look does. */
class RoundedScrollbar
{
public:
    static void draw (juce::LookAndFeel& look, juce::Graphics& g, juce::ScrollBar& scrollbar, int x, int y, int width,
                      int height, bool isScrollbarVertical, int thumbStartPosition, int thumbSize);
};
