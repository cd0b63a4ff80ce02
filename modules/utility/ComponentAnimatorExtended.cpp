/*
 * Walks a batch against a counted time and hands each entry to the shared desktop animator when
 * its window comes. animate() runs the first check itself, and the timer runs the rest while
 * entries lie ahead. The batch pointer stays set after the report, since moves may still be
 * running that the next animate() or cancel() has to end.
 */
#include "modules/utility/ComponentAnimatorExtended.h"

namespace utility
{
// An interval of 0 would leave every window empty and elapsed standing still, so at least 1 ms is
// used.
ComponentAnimatorExtended::ComponentAnimatorExtended (int intervalMs)
    : animator (juce::Desktop::getInstance().getAnimator()),
      interval (juce::jmax (1, intervalMs))
{
}

ComponentAnimatorExtended::~ComponentAnimatorExtended()
{
    stopTimer();
}

void ComponentAnimatorExtended::setOnFinished (std::function<void()> callback)
{
    onFinished = std::move (callback);
}

void ComponentAnimatorExtended::animate (Batch& newBatch)
{
    stopTimer();
    finishCurrentBatch();

    batch = &newBatch;
    elapsed = 0;

    // A batch that has started everything in its first window is finished; running the
    // timer on would report the end a second time.
    if (! step())
        startTimer (interval);
}

void ComponentAnimatorExtended::cancel()
{
    stopTimer();
    finishCurrentBatch();
}

void ComponentAnimatorExtended::finishCurrentBatch()
{
    if (batch == nullptr)
        return;

    for (auto& entry : *batch)
    {
        if (auto* component = entry.component.getComponent())
        {
            component->setAlpha (entry.finalAlpha);
            animator.cancelAnimation (component, true);
        }
    }
}

void ComponentAnimatorExtended::timerCallback()
{
    step();
}

bool ComponentAnimatorExtended::step()
{
    bool entriesAhead = false;

    if (batch != nullptr)
    {
        for (auto& entry : *batch)
        {
            // With an interval of 20, an entry at 30 ms is passed over at 0 and 20 and starts at
            // 40, as 30 <= 40 < 50. At 60 its window is over, so it starts once.
            if (entry.startMs <= elapsed && elapsed < entry.startMs + interval)
            {
                if (auto* component = entry.component.getComponent())
                    animator.animateComponent (component, entry.finalBounds.get(), entry.finalAlpha,
                                               entry.durationMs, entry.useProxy,
                                               entry.startSpeed, entry.endSpeed);
            }
            else if (entry.startMs > elapsed)
            {
                entriesAhead = true;
            }
        }
    }

    elapsed += interval;

    if (entriesAhead)
        return false;

    // Stopped before the report, which may start the next batch.
    stopTimer();

    if (onFinished != nullptr)
        onFinished();

    return true;
}
} // namespace utility
