// The main of a test program with the real embedded browser. It does what the application's
// framework entry point does: it counts as a standalone application, so the browser starts
// this program again with "--juce-gtkwebkitfork-child" for WebKit, and the main hands that
// straight to the framework's engine host.

#include "tests/app/registration/BrowserTestMain.h"

#include <cstring>

namespace juce
{
extern int juce_gtkWebkitMain (int argc, const char* argv[]);
}

// The browser's child process (this program started again) leaves what GTK, GLib, D-Bus and
// fontconfig allocate for the life of a process; they are not ours to free.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libglib-2.0.so\nleak:libgobject-2.0.so\n"
           "leak:libgio-2.0.so\nleak:libgtk-3.so\nleak:libgdk-3.so\nleak:libwebkit2gtk-4.0.so\n";
}

int main (int argc, char** argv)
{
    if (argc >= 2 && std::strcmp (argv[1], "--juce-gtkwebkitfork-child") == 0)
        return juce::juce_gtkWebkitMain (argc, const_cast<const char**> (argv));

    return testsupport::runBrowserTests (argc, argv);
}
