/*
 * Drives a tray action queue by hand, with lambdas in place of the foreground query, the menu and
 * the timer. The queue starts and stops its timer through these lambdas, which record the interval
 * and a running flag. The fixture then calls timerCallback() itself, so no test waits for real
 * time. The tests compare the number of ticks, the queue's length and the menus shown for the
 * start-up, open-window and menu actions.
 */
#include "app/shell/TrayActionQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class TrayActionQueueTest : public ::testing::Test
{
protected:
    // The lambdas use members declared further down, which are initialised after the queue, so the
    // queue's constructor must not call them.
    TrayActionQueue queue { { [this] { return foreground; },
                              [this] { ++menusShown; },
                              [this] (int ms) { timerRunning = true; intervals.push_back (ms); },
                              [this] { timerRunning = false; } } };

    // Runs the timer until it stops; returns the number of ticks.
    int runTimer (int limit = 1000)
    {
        // The limit ends a run whose timer is never stopped; the returned count then fails the
        // caller's comparison instead of hanging the test.
        int ticks = 0;
        while (timerRunning && ticks < limit)
        {
            queue.timerCallback();
            ++ticks;
        }
        return ticks;
    }

    bool foreground = false;
    bool timerRunning = false;
    int menusShown = 0;
    std::vector<int> intervals;
};

TEST_F (TrayActionQueueTest, TheStartUpActionRunsOnceAt50ms)
{
    queue.start();
    EXPECT_EQ (intervals, std::vector<int> { 50 });
    EXPECT_EQ (queue.getNumQueued(), 1u);

    EXPECT_EQ (runTimer(), 1);
    EXPECT_EQ (queue.getNumQueued(), 0u);
    EXPECT_EQ (menusShown, 0);

    // A tick that arrives after the queue has run dry must not start the timer again.
    queue.timerCallback();
    EXPECT_FALSE (timerRunning) << "an empty queue does nothing";
}

TEST_F (TrayActionQueueTest, OpeningWindowsQueuesOneActionPerChange)
{
    queue.setHasOpenWindows (true);
    // Repeating the same state is no change, hence one action and one timer start.
    queue.setHasOpenWindows (true);
    EXPECT_EQ (queue.getNumQueued(), 1u);
    EXPECT_EQ (intervals, std::vector<int> { 20 });

    queue.setHasOpenWindows (false);
    EXPECT_EQ (queue.getNumQueued(), 1u) << "closing queues nothing";
    EXPECT_FALSE (queue.hasOpenWindows());

    // The first action still waits, as no tick has run, so this change makes two, and each takes
    // one tick.
    queue.setHasOpenWindows (true);
    EXPECT_EQ (queue.getNumQueued(), 2u);
    EXPECT_EQ (runTimer(), 2);
    EXPECT_EQ (menusShown, 0);
}

TEST_F (TrayActionQueueTest, AMenuShowsAtOnceFromAClickOrInTheForeground)
{
    // Here the click alone is enough, since foreground is still false.
    queue.requestMenu (true);
    EXPECT_EQ (menusShown, 1);

    foreground = true;
    queue.requestMenu (false);
    EXPECT_EQ (menusShown, 2);
    EXPECT_EQ (queue.getNumQueued(), 0u);
    EXPECT_TRUE (intervals.empty());
}

TEST_F (TrayActionQueueTest, AMenuRequestInTheBackgroundIsRetriedUntilForeground)
{
    queue.requestMenu (false);
    EXPECT_EQ (menusShown, 0);
    EXPECT_EQ (queue.getNumQueued(), 1u);

    // Five ticks must stay below maxMenuRetries, or the menu would show here.
    for (int i = 0; i < 5; ++i)
        queue.timerCallback();
    EXPECT_EQ (menusShown, 0);
    EXPECT_TRUE (timerRunning);

    foreground = true;
    EXPECT_EQ (runTimer(), 1);
    EXPECT_EQ (menusShown, 1);
    EXPECT_EQ (queue.getMenuRetries(), 0);
}

TEST_F (TrayActionQueueTest, BackgroundRetriesEndWithTheMenuShown)
{
    queue.requestMenu (false);
    // The last permitted retry shows the menu although the program is still in the background, so
    // a request is not lost.
    EXPECT_EQ (runTimer(), TrayActionQueue::maxMenuRetries);
    EXPECT_EQ (menusShown, 1);
    EXPECT_FALSE (timerRunning);
    EXPECT_EQ (queue.getNumQueued(), 0u);

    for (int ms : intervals)
        EXPECT_EQ (ms, 20);

    // The count starts again for the next request.
    queue.requestMenu (false);
    EXPECT_EQ (runTimer(), TrayActionQueue::maxMenuRetries);
    EXPECT_EQ (menusShown, 2);
}
} // namespace
