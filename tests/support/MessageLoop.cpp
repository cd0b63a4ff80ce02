/*
 * Pumps the JUCE message loop on the calling thread, either for a fixed time or in 5 ms slices
 * with a condition tested between them.
 */
#include "tests/support/MessageLoop.h"

#include <juce_events/juce_events.h>

namespace testsupport
{
bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

    while (! condition())
    {
        // The last slice may have met the condition.
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    return true;
}

void runMessageLoopFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}
} // namespace testsupport
