#pragma once

namespace testsupport
{
/** Readies the virtual X server for tests that put native windows on screen: interns the
    window-manager atoms that the framework only looks up (a bare Xvfb without a window
    manager lacks WM_PROTOCOLS, and a window made then fails with BadAtom), and installs an
    X error handler that ignores errors, as the framework does in an application (a test
    process otherwise keeps Xlib's handler, which ends the process). Call it before showing
    a native window; later calls do nothing. Without a display it does nothing. */
void prepareX11ForWindows();
} // namespace testsupport
