#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
/** Puts a component on the desktop (a window on Xvfb) for its lifetime: accessibility
    handlers and hover need one. A component already there (a real window) is left as it is. */
class ScopedOnDesktop
{
public:
    explicit ScopedOnDesktop (juce::Component& c);
    ~ScopedOnDesktop();

    /** A bare X server (Xvfb without a window manager) lacks the window-manager atoms that
        the framework only looks up and then uses unchecked; this makes them exist. Called by
        the constructor; once per process is enough. */
    static void prepareDisplay();

    /** The same on a connection of the caller's (an Xvfb of a test's own), which must stay
        open while the display is used. */
    static void prepareDisplay (void* xDisplay);

private:
    juce::Component& component;
    const bool wasOnDesktop;
    JUCE_DECLARE_NON_COPYABLE (ScopedOnDesktop)
};
} // namespace testsupport
