/*
 * Drives listeners and callbacks from one lazily made timer, which runs only while it is active
 * and no pause is held. Both lists may change during a tick: the listener loop clamps its index,
 * and callbacks are only marked as removed until the tick ends.
 */
#include "ui/widgets/MeterTimer.h"

namespace
{
MeterTimer* instance = nullptr;
// Lives outside the timer so that ids aren't reused when the timer is made again; an old remover
// can't hit a newer entry.
std::uint64_t nextCallbackId = 1;
} // namespace

MeterTimer* MeterTimer::getInstance()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (instance == nullptr)
        instance = new MeterTimer();
    return instance;
}

MeterTimer* MeterTimer::getInstanceWithoutCreating() noexcept
{
    return instance;
}

MeterTimer::MeterTimer()
{
    startTimer (intervalMs);
}

MeterTimer::~MeterTimer()
{
    stopTimer();
    // DeletedAtShutdown deletes us; later users must not reach the freed object.
    if (instance == this)
        instance = nullptr;
}

void MeterTimer::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void MeterTimer::removeListener (Listener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

MeterTimer::Remover MeterTimer::addCallback (Callback callback)
{
    const auto id = nextCallbackId++;
    callbacks.push_back ({ id, std::move (callback) });
    // Captures the id, not the timer, so it may outlive the timer.
    return [id]
    {
        if (auto* timer = getInstanceWithoutCreating())
            timer->removeCallback (id);
    };
}

void MeterTimer::removeCallback (std::uint64_t id)
{
    for (auto it = callbacks.begin(); it != callbacks.end(); ++it)
    {
        if (it->id != id || it->removed)
            continue;

        if (ticking)
            it->removed = true; // erased after the tick, so the running loop keeps its place
        else
            callbacks.erase (it);
        return;
    }
}

int MeterTimer::getNumCallbacks() const noexcept
{
    int n = 0;
    // Entries removed during a tick are still in the list until it ends.
    for (auto& e : callbacks)
        n += e.removed ? 0 : 1;
    return n;
}

void MeterTimer::setActive (bool shouldBeActive)
{
    if (shouldBeActive == active)
        return;

    active = shouldBeActive;
    updateRunning();
}

void MeterTimer::addPause()
{
    ++pauses;
    updateRunning();
}

void MeterTimer::releasePause()
{
    jassert (pauses > 0);
    pauses = juce::jmax (0, pauses - 1);
    updateRunning();
}

void MeterTimer::releasePauseIfAlive()
{
    if (auto* timer = getInstanceWithoutCreating())
        timer->releasePause();
}

void MeterTimer::updateRunning()
{
    const bool shouldRun = active && pauses == 0;
    // A timer already running is left alone, as starting it again would restart its interval.
    if (shouldRun && ! isTimerRunning())
        startTimer (intervalMs);
    else if (! shouldRun)
        stopTimer();
}

void MeterTimer::timerCallback()
{
    // A callback may cause a nested tick; only the outermost one may erase entries, since the
    // outer loop still stands on one.
    const bool outermost = ! ticking;
    const juce::ScopedValueSetter<bool> inTick (ticking, true);

    for (int i = listeners.size(); --i >= 0;)
    {
        // If the tick at index 4 of 5 removes two listeners, the next index, 3, is clamped to 2,
        // the new last one.
        i = juce::jmin (i, listeners.size() - 1); // listeners may go during the loop
        if (i < 0)
            break;
        listeners.getUnchecked (i)->meterTimerTick();
    }

    // List nodes stay put, so a callback added during the loop is safely reached in the same tick.
    for (auto& entry : callbacks)
        if (! entry.removed && entry.callback)
            entry.callback();

    if (outermost)
        callbacks.remove_if ([] (const Entry& e) { return e.removed; });
}
