#pragma once

namespace testsupport
{
/** A test program is no standalone application, so the framework leaves Xlib's default error
    handler in place, which ends the process at the first protocol error (the framework's own
    windows cause a few harmless ones). This installs the handler the application has: errors
    are ignored. Call it before the first window is made; only the kiv_test_support build has it. */
void ignoreX11Errors();
} // namespace testsupport
