/*
 * Claims the X selection by which tray icons find their manager, with an unmapped one-pixel window
 * on a display connection of its own, and gives both back on destruction. Without a display the
 * object stays empty and ownsSelection() is false.
 */
#include "tests/app/shell/FakeTrayManager.h"

#include <X11/Xlib.h>

#include <string>

namespace testsupport
{
namespace
{
Display* x (void* display) { return static_cast<Display*> (display); }
} // namespace

FakeTrayManager::FakeTrayManager()
{
    auto* d = XOpenDisplay (nullptr);
    display = d;
    if (d == nullptr)
        return;

    // Screen 0 gives _NET_SYSTEM_TRAY_S0.
    const auto name = "_NET_SYSTEM_TRAY_S" + std::to_string (DefaultScreen (d));
    selection = XInternAtom (d, name.c_str(), False);
    window = XCreateSimpleWindow (d, DefaultRootWindow (d), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner (d, selection, window, CurrentTime);
    // Waits until the server has handled the claim, so another connection that asks next already
    // sees the owner.
    XSync (d, False);
}

FakeTrayManager::~FakeTrayManager()
{
    if (display == nullptr)
        return;
    XSetSelectionOwner (x (display), selection, None, CurrentTime);
    XDestroyWindow (x (display), window);
    XCloseDisplay (x (display));
}

bool FakeTrayManager::ownsSelection() const
{
    return display != nullptr && XGetSelectionOwner (x (display), selection) == window;
}
} // namespace testsupport
