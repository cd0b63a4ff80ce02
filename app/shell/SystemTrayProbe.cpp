/*
 * Opens its own X connection for each call and closes it before returning; no display counts as no
 * tray manager.
 */
#include "app/shell/SystemTrayProbe.h"

#include <X11/Xlib.h>

#include <string>

bool SystemTrayProbe::hasTrayManager()
{
    Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return false;

    const auto name = "_NET_SYSTEM_TRAY_S" + std::to_string (DefaultScreen (display));
    // False creates a missing atom, so only the owner decides.
    const Atom selection = XInternAtom (display, name.c_str(), False);
    const bool owned = XGetSelectionOwner (display, selection) != None;

    XCloseDisplay (display);
    return owned;
}
