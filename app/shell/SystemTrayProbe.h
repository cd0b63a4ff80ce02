#pragma once

/** Whether the desktop has a notification area: on X11 a tray manager owns the selection
    "_NET_SYSTEM_TRAY_S<screen>" of the default screen. Without one, an icon would only show as
    a stray window, so the application opens its main window instead. */
class SystemTrayProbe
{
public:
    static bool hasTrayManager();
};
