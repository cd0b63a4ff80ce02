/*
 * Swaps Xlib's process-wide error handler for one that just returns.
 */
#include "tests/support/X11Errors.h"

#include <X11/Xlib.h>

namespace testsupport
{
void ignoreX11Errors()
{
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
}
} // namespace testsupport
