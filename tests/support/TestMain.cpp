// Shared main of the test programs: every process gets its own simulation folder, so
// test cases run in parallel without seeing each other's simulated interfaces, and a
// message manager on the main thread, which is the message thread of the tests.

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

#if KIV_TEST_GUI
 #include <X11/Xlib.h>

// The framework installs its X error handlers only in a standalone application; a test program
// is none, so Xlib's default handler would end the process on the first harmless error (a bare
// Xvfb without a window manager lacks atoms such as WM_PROTOCOLS). Ignore errors as an
// application does.
static int ignoreXError (Display*, XErrorEvent*) { return 0; }
#endif

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    const bool listingOnly = ::testing::GTEST_FLAG (list_tests);
    juce::File simFolder;

    if (! listingOnly && std::getenv ("KIV_TEST_KEEP_SIM_DIR") == nullptr)
    {
        simFolder = juce::File::createTempFile ("kiv-sim-test");
        simFolder.createDirectory();
        ::setenv ("KIV_SIM_DIR", simFolder.getFullPathName().toRawUTF8(), 1);
    }

   #if KIV_TEST_GUI
    XSetErrorHandler (ignoreXError);
   #endif

    int result;
    {
        juce::MessageManager::getInstance();
        result = RUN_ALL_TESTS();
        juce::DeletedAtShutdown::deleteAll();
        juce::MessageManager::deleteInstance();
    }

    if (simFolder != juce::File())
        simFolder.deleteRecursively();

    return result;
}
