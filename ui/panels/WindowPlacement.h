#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** Where a window that remembers its bounds goes: a stored position is taken only strictly
    inside its display's user area less a margin at the right and bottom, else the window is
    centred; a stored size is kept within the window's limits and the display's user area, so
    a damaged state file cannot make a window of no size or one larger than the screen. A
    taken position is moved left or up as far as needed for the window to lie wholly inside
    the user area. */
class WindowPlacement
{
public:
    /** Kept between a stored position and the right and bottom edges of the user area, and
        between the user area's top and a fixed-size window's top edge. */
    static constexpr int edgeMargin = 24;

    struct Display
    {
        juce::Rectangle<int> area;     // the whole display
        juce::Rectangle<int> userArea; // less task bars and docks
    };

    /** The displays, the main display first. */
    using Layout = std::vector<Display>;

    /** Window sizes (frame excluded) the window accepts. */
    struct Limits
    {
        int minWidth = 1, maxWidth = 1 << 20, minHeight = 1, maxHeight = 1 << 20;
    };

    /** The bounds for a window stored at position with the given size. */
    static juce::Rectangle<int> place (juce::Point<int> position, juce::Point<int> size, const Limits& limits,
                                       const Layout& displays);

    /** The display holding the point, else the main display; null without displays. */
    static const Display* displayFor (juce::Point<int> point, const Layout& displays);

    /** The desktop's displays, in logical pixels, the main display first. */
    static Layout desktopLayout();

    /** The window's size limits from its constrainer (frame subtracted), or none. */
    static Limits limitsOf (juce::ResizableWindow& window);

    /** The left, right, top and bottom frame of the window's native peer in logical pixels;
        empty without a peer or without a frame (no window manager). */
    static juce::BorderSize<int> frameOf (const juce::Component& window);
};
