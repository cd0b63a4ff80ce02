/*
 * Turns a stored position and size into bounds that fit the present desktop. Callers can gather
 * the inputs with desktopLayout and limitsOf, which read the live displays and window; place
 * itself works only on the values it is given.
 */
#include "ui/panels/WindowPlacement.h"

const WindowPlacement::Display* WindowPlacement::displayFor (juce::Point<int> point, const Layout& displays)
{
    for (auto& d : displays)
        if (d.area.contains (point))
            return &d;

    // A point on no display, perhaps one since unplugged, falls back to the first entry, so the
    // layout must list the main display first.
    return displays.empty() ? nullptr : &displays.front();
}

juce::Rectangle<int> WindowPlacement::place (juce::Point<int> position, juce::Point<int> size, const Limits& limits,
                                             const Layout& displays)
{
    const auto* display = displayFor (position, displays);
    const auto user = display != nullptr ? display->userArea : juce::Rectangle<int> (0, 0, 1920, 1080);

    // The room is applied last and so overrides even the minimum: 3000 with limits 800 to 2000 and
    // room 1500 becomes 2000, then 1500. The maximum is raised to the minimum if it is below it,
    // since jlimit needs ordered bounds.
    const auto fit = [] (int value, int minimum, int maximum, int room)
    {
        value = juce::jlimit (minimum, juce::jmax (minimum, maximum), value);
        return juce::jmax (1, juce::jmin (value, room));
    };

    const int width = fit (size.x, limits.minWidth, limits.maxWidth, user.getWidth());
    const int height = fit (size.y, limits.minHeight, limits.maxHeight, user.getHeight());

    // The comparisons are strict: with a user area from 0 to 1920, x may run from 1 to 1895.
    const bool inside = user.getX() < position.x && position.x < user.getRight() - edgeMargin
                        && user.getY() < position.y && position.y < user.getBottom() - edgeMargin;

    // A stored corner is kept, but a window stored on a larger display is moved back so that
    // it lies wholly in this one's user area (it is never larger than that area).
    if (inside)
        return { juce::jmin (position.x, user.getRight() - width), juce::jmin (position.y, user.getBottom() - height), width,
                 height };

    return user.withSizeKeepingCentre (width, height);
}

WindowPlacement::Layout WindowPlacement::desktopLayout()
{
    Layout layout;
    const auto& displays = juce::Desktop::getInstance().getDisplays();

    if (auto* main = displays.getPrimaryDisplay())
        layout.push_back ({ main->totalArea, main->userArea });

    // The main display is already in the list, so it is skipped here.
    for (auto& d : displays.displays)
        if (! d.isMain)
            layout.push_back ({ d.totalArea, d.userArea });

    return layout;
}

juce::BorderSize<int> WindowPlacement::frameOf (const juce::Component& window)
{
    juce::BorderSize<int> frame;

    if (auto* peer = window.getPeer())
        if (auto size = peer->getFrameSizeIfPresent())
        {
            // Dividing by the global scale gives logical pixels, rounded down: 31 at a scale of
            // 1.5 becomes 20.
            const auto scale = (double) juce::Desktop::getInstance().getGlobalScaleFactor();
            frame = { (int) (size->getTop() / scale), (int) (size->getLeft() / scale), (int) (size->getBottom() / scale),
                      (int) (size->getRight() / scale) };
        }

    return frame;
}

WindowPlacement::Limits WindowPlacement::limitsOf (juce::ResizableWindow& window)
{
    Limits limits;

    if (auto* c = window.getConstrainer())
    {
        // The constrainer's sizes are taken as including the frame, while Limits excludes it: a
        // minimum width of 400 with 8 on each side becomes 384. Without a constrainer the wide
        // defaults stay.
        const auto frame = frameOf (window);
        limits.minWidth = juce::jmax (1, c->getMinimumWidth() - frame.getLeftAndRight());
        limits.maxWidth = juce::jmax (limits.minWidth, c->getMaximumWidth() - frame.getLeftAndRight());
        limits.minHeight = juce::jmax (1, c->getMinimumHeight() - frame.getTopAndBottom());
        limits.maxHeight = juce::jmax (limits.minHeight, c->getMaximumHeight() - frame.getTopAndBottom());
    }

    return limits;
}
