/*
 * Runs deferred actions first in, first out, one per timer tick, through hooks that may each be
 * null. A menu request that cannot be met yet goes back into the queue until the foreground test
 * passes or the retries run out.
 */
#include "app/shell/TrayActionQueue.h"

#include <utility>

TrayActionQueue::TrayActionQueue (Hooks h) : hooks (std::move (h)) {}

void TrayActionQueue::start()
{
    queue (startUp, startUpIntervalMs);
}

void TrayActionQueue::setHasOpenWindows (bool hasOpenWindows)
{
    if (hasOpenWindows == openWindows)
        return;

    openWindows = hasOpenWindows;
    if (openWindows)
        queue (windowsOpened, retryIntervalMs);
}

void TrayActionQueue::requestMenu (bool fromClick)
{
    const bool foreground = hooks.isForeground != nullptr && hooks.isForeground();

    if (fromClick || foreground || menuRetries >= maxMenuRetries)
    {
        // Reset before showing, so the next request has all 25 retries, about 500 ms, again.
        menuRetries = 0;
        if (hooks.showMenu != nullptr)
            hooks.showMenu();
        return;
    }

    ++menuRetries;
    queue (showMenu, retryIntervalMs);
}

void TrayActionQueue::timerCallback()
{
    if (actions.empty())
        return;

    const auto action = actions.front();
    actions.pop_front();

    if (action == showMenu)
        requestMenu (false);

    // Tested after requestMenu, which may have queued a retry that still needs the timer.
    if (actions.empty() && hooks.stopTimer != nullptr)
        hooks.stopTimer();
}

void TrayActionQueue::queue (Action action, int intervalMs)
{
    actions.push_back (action);
    if (hooks.startTimer != nullptr)
        hooks.startTimer (intervalMs);
}
