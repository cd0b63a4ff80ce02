/*
 * Gives a component a native window for the life of an object, after making sure the X server
 * knows the atoms listed here. The constructor prepares the display before adding the window, and
 * the destructor undoes only what the constructor added. A constant at the end runs the same
 * preparation during static initialisation, and a function-local static keeps it to one connection
 * per process.
 */
#include "tests/support/ScopedOnDesktop.h"

#include <X11/Xlib.h>

namespace testsupport
{
ScopedOnDesktop::ScopedOnDesktop (juce::Component& c) : component (c), wasOnDesktop (c.isOnDesktop())
{
    prepareDisplay();
    if (! wasOnDesktop)
        component.addToDesktop (0);
    component.setVisible (true);
}

ScopedOnDesktop::~ScopedOnDesktop()
{
    if (! wasOnDesktop)
        component.removeFromDesktop();
}

void ScopedOnDesktop::prepareDisplay()
{
    // The connection stays open: the server forgets atoms when its last client leaves.
    static Display* display = [] {
        auto* d = XOpenDisplay (nullptr);
        prepareDisplay (d);
        return d;
    }();
    (void) display;
}

void ScopedOnDesktop::prepareDisplay (void* xDisplay)
{
    auto* d = static_cast<Display*> (xDisplay);
    // Without a reachable server XOpenDisplay gives null; the static keeps that result, so opening
    // is not tried again.
    if (d == nullptr)
        return;

    const char* names[] = { "KWM_WIN_DECORATION", "WM_CHANGE_STATE", "WM_DELETE_WINDOW", "WM_PROTOCOLS", "WM_STATE",
                            "WM_TAKE_FOCUS", "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", "_MOTIF_WM_HINTS",
                            "_NET_FRAME_EXTENTS", "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_PING", "_NET_WM_STATE",
                            "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE",
                            "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WORKAREA", "_WIN_HINTS" };
    // False for only_if_exists makes the server create a missing atom.
    for (auto* name : names)
        XInternAtom (d, name, False);
    XSync (d, False);
}

namespace
{
// Before the framework opens its own connection and looks the atoms up.
const bool displayPrepared = (ScopedOnDesktop::prepareDisplay(), true);
} // namespace
} // namespace testsupport
