/*
 * Prepares the X server once per process, through libX11 loaded at run time. A short-lived
 * connection interns the atoms, which belong to the server and not to the connection that asked
 * for them.
 */
#include "tests/support/X11TestDisplay.h"

#include <dlfcn.h>

#include <cstdio>
#include <mutex>

namespace testsupport
{
namespace
{
// Xlib's C interface, resolved at run time as the framework does (no link to libX11).
using Display = void;
using ErrorHandler = int (*) (Display*, void*);
using OpenDisplay = Display* (*) (const char*);
using CloseDisplay = int (*) (Display*);
using InternAtom = unsigned long (*) (Display*, const char*, int);
using SetErrorHandler = ErrorHandler (*) (ErrorHandler);

int ignoreError (Display*, void*)
{
    return 0;
}
} // namespace

void prepareX11ForWindows()
{
    static std::once_flag once;
    // A return without the library or one of its functions also counts as done, so it is not tried
    // again.
    std::call_once (once, [] {
        // The handle is never closed, so the library stays loaded with the handler set in it.
        void* x11 = ::dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
        if (x11 == nullptr)
            return;

        auto openDisplay = reinterpret_cast<OpenDisplay> (::dlsym (x11, "XOpenDisplay"));
        auto closeDisplay = reinterpret_cast<CloseDisplay> (::dlsym (x11, "XCloseDisplay"));
        auto internAtom = reinterpret_cast<InternAtom> (::dlsym (x11, "XInternAtom"));
        auto setErrorHandler = reinterpret_cast<SetErrorHandler> (::dlsym (x11, "XSetErrorHandler"));
        if (openDisplay == nullptr || closeDisplay == nullptr || internAtom == nullptr || setErrorHandler == nullptr)
            return;

        // Set before a display is opened, so it is in place even when none can be.
        setErrorHandler (ignoreError);

        if (auto* display = openDisplay (nullptr))
        {
            // The final 0 is only_if_exists: a missing atom is created, where 1 would return None.
            for (auto* name : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_STATE" })
                internAtom (display, name, 0);
            closeDisplay (display);
        }
    });
}
} // namespace testsupport
