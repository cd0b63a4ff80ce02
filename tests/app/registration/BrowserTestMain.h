#pragma once

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace testsupport
{
/** The main of a test program whose browser starts the program again for its engine: after
    the program has handled that start itself, it runs the tests as part of an application
    (the framework's browser code asks for one) with a message manager on this thread. */
inline int runBrowserTests (int argc, char** argv)
{
    // No application object is made; the framework only needs to know it is in one.
    juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

    ::testing::InitGoogleTest (&argc, argv);
    int result;
    {
        juce::MessageManager::getInstance();
        result = RUN_ALL_TESTS();
        juce::DeletedAtShutdown::deleteAll();
        juce::MessageManager::deleteInstance();
    }
    juce::JUCEApplicationBase::createInstance = nullptr;
    return result;
}
} // namespace testsupport
