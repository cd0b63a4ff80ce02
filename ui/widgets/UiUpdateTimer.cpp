/*
 * Runs one timer for a list of unowned objects and gives them all the same on/off phase at each
 * tick. Objects must unregister before they are destroyed, since the list holds raw pointers.
 */
#include "ui/widgets/UiUpdateTimer.h"

#include <algorithm>

JUCE_IMPLEMENT_SINGLETON (UiUpdateTimer)

UiUpdateTimer::~UiUpdateTimer()
{
    stopTimer (flashTimerId);
    clearSingletonInstance();
}

void UiUpdateTimer::registerObject (IUiFlashableObject* object)
{
    if (object == nullptr || isRegistered (object))
        return;

    startTimer (flashTimerId, flashIntervalMs);
    objects.push_back (object);
}

void UiUpdateTimer::unregisterObject (IUiFlashableObject* object)
{
    objects.erase (std::remove (objects.begin(), objects.end(), object), objects.end());
    if (objects.empty())
        stopTimer (flashTimerId);
}

bool UiUpdateTimer::isRegistered (const IUiFlashableObject* object) const
{
    return std::find (objects.begin(), objects.end(), object) != objects.end();
}

void UiUpdateTimer::timerCallback (int timerId)
{
    if (timerId != flashTimerId)
        return;

    // The first tick ever flashes with true; the phase is kept while the clock is stopped.
    phase = ! phase;

    // An object may leave (or join) while it flashes: walk a copy, skipping those gone.
    const auto snapshot = objects;
    // An object that joins during this walk is not in the copy and first flashes on the next tick.
    for (auto* object : snapshot)
        if (isRegistered (object))
            object->flash (phase);
}
