// Shared main of the test programs: every process gets its own simulation folder, so
// test cases run in parallel without seeing each other's simulated interfaces, and a
// message manager on the main thread, which is the message thread of the tests.

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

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
