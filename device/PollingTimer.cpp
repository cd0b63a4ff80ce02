/*
 * Drives the shared polling clock, which runs according to the listener count and the enabled
 * flag.
 */
#include "device/PollingTimer.h"

namespace UacLib
{
JUCE_IMPLEMENT_SINGLETON (PollingTimer)

PollingTimer::~PollingTimer()
{
    stopTimer();
    // From here on getInstanceWithoutCreating gives null, which listeners destroyed later rely on.
    clearSingletonInstance();
}

void PollingTimer::addListener (Listener* listener)
{
    if (listener == nullptr || listeners.contains (listener))
        return;

    listeners.add (listener);

    // Only the first listener starts the timer, since starting it again would restart the current
    // interval.
    if (listeners.size() == 1 && enabled)
        startTimer (intervalMs);
}

void PollingTimer::removeListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.remove (listener);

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
    // Last registered first; a listener may remove itself or others while called.
    listeners.call ([] (Listener& l) { l.poll(); });
}
} // namespace UacLib
