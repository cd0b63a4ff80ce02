#include "device/PollingTimer.h"

namespace UacLib
{
JUCE_IMPLEMENT_SINGLETON (PollingTimer)

PollingTimer::~PollingTimer()
{
    stopTimer();
    clearSingletonInstance();
}

void PollingTimer::addListener (Listener* listener)
{
    if (listener == nullptr || listeners.contains (listener))
        return;

    listeners.add (listener);

    if (listeners.size() == 1 && enabled)
        startTimer (intervalMs);
}

void PollingTimer::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);

    if (listeners.isEmpty())
        stopTimer();
}

void PollingTimer::startPolling()
{
    enabled = true;
    startTimer (intervalMs);
}

void PollingTimer::stopPolling()
{
    enabled = false;
    stopTimer();
}

void PollingTimer::timerCallback()
{
    // Last registered first; a listener may remove itself (or others) while called.
    for (int i = listeners.size(); --i >= 0;)
    {
        if (i >= listeners.size())
            continue;

        listeners.getUnchecked (i)->poll();
    }
}
} // namespace UacLib
