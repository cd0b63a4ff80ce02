// The shared meter timer: tick order, removal during a tick, pausing, and its end at shutdown.

#include "tests/support/RecordingLookAndFeel.h"
#include "tests/support/ScopedDefaultLook.h"
#include "ui/widgets/MeterTimer.h"
#include "ui/widgets/ModernMeterComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// Writes its name before running the hook, so a recorder that removes itself during a tick still
// appears in the log for that tick.
struct Recorder : MeterTimer::Listener
{
    Recorder (std::vector<juce::String>& l, juce::String n) : log (l), name (std::move (n)) {}
    void meterTimerTick() override
    {
        log.push_back (name);
        if (onTick)
            onTick();
    }

    std::vector<juce::String>& log;
    juce::String name;
    std::function<void()> onTick;
};

struct MeterTimerTest : ::testing::Test
{
    // The timer is one shared instance, so the clock is stopped before a test adds anything to it.
    MeterTimerTest() { timer.setActive (false); } // ticks only when the test calls them
    // The timer outlives the fixture, so the recorders must leave it before they are destroyed. A
    // test need not have added all three, so removing an unknown listener has to do nothing.
    ~MeterTimerTest() override
    {
        for (auto* r : { &a, &b, &c })
            timer.removeListener (r);
    }

    MeterTimer& timer = *MeterTimer::getInstance();
    // Declared before the recorders, which keep a reference to it.
    std::vector<juce::String> log;
    Recorder a { log, "a" }, b { log, "b" }, c { log, "c" };
};
} // namespace

// The two kinds run in opposite directions: listeners from the newest to the oldest, then
// callbacks from the oldest to the newest. A duplicate or null listener adds no entry.
TEST_F (MeterTimerTest, ListenersTickLastToFirstThenCallbacksInOrder)
{
    timer.addListener (&a);
    timer.addListener (&b);
    timer.addListener (&a); // once only
    timer.addListener (nullptr);
    auto removeFirst = timer.addCallback ([&] { log.push_back ("1"); });
    auto removeSecond = timer.addCallback ([&] { log.push_back ("2"); });

    timer.timerCallback();
    EXPECT_EQ (log, (std::vector<juce::String> { "b", "a", "1", "2" }));

    removeFirst();
    removeFirst(); // a second call does nothing
    log.clear();
    timer.timerCallback();
    EXPECT_EQ (log, (std::vector<juce::String> { "b", "a", "2" }));
    EXPECT_EQ (timer.getNumCallbacks(), 1);
    removeSecond();
    EXPECT_EQ (timer.getNumCallbacks(), 0);
}

TEST_F (MeterTimerTest, WhatIsRemovedDuringATickIsNotCalledInThatTick)
{
    timer.addListener (&a);
    timer.addListener (&b);
    timer.addListener (&c);

    // c, ticked first, removes itself and b: the loop goes on with a.
    c.onTick = [&] { timer.removeListener (&c); timer.removeListener (&b); };

    // Declared empty first, because callback 1 must refer to it before callback 3 has been added.
    // It is filled in before the first tick.
    MeterTimer::Remover removeThird;
    timer.addCallback ([&] { log.push_back ("1"); removeThird(); });
    auto removeSecond = timer.addCallback ([&] { log.push_back ("2"); });
    removeThird = timer.addCallback ([&] { log.push_back ("3"); });
    auto removeFourth = timer.addCallback ([&] { log.push_back ("4"); });

    timer.timerCallback();
    // Listener b and callback 3 are missing: both were removed earlier in the same tick, before
    // their turn came.
    EXPECT_EQ (log, (std::vector<juce::String> { "c", "a", "1", "2", "4" }));
    EXPECT_EQ (timer.getNumListeners(), 1);
    // Callbacks 1, 2 and 4 are left. In the next tick callback 1 calls its spent remover again,
    // which has no effect.
    EXPECT_EQ (timer.getNumCallbacks(), 3);

    log.clear();
    // Listeners run before callbacks, so a removal made by a listener already counts for the
    // callbacks of that tick.
    a.onTick = [&] { removeFourth(); };
    timer.timerCallback();
    EXPECT_EQ (log, (std::vector<juce::String> { "a", "1", "2" })) << "removed by a listener before the callbacks";
    removeSecond();
}

TEST_F (MeterTimerTest, SetActiveStartsAndStopsTheClock)
{
    EXPECT_FALSE (timer.isTimerRunning());
    timer.setActive (true);
    EXPECT_TRUE (timer.isActive());
    EXPECT_TRUE (timer.isTimerRunning());
    // In milliseconds, so the meters tick 25 times a second while active.
    EXPECT_EQ (timer.getTimerInterval(), 40);
    timer.setActive (true);
    EXPECT_TRUE (timer.isTimerRunning());
    timer.setActive (false);
    EXPECT_FALSE (timer.isTimerRunning());
}

// Does not use the fixture, whose reference to the timer would dangle once the timer is deleted
// here.
TEST (MeterTimerShutdown, AMeterOrRemoverOutlivingTheTimerIsHarmlessAndMakesNoNewTimer)
{
    auto meter = std::make_unique<ModernMeterComponent>();
    auto remover = MeterTimer::getInstance()->addCallback ([] {});
    // The meter has registered itself in its constructor and is the one listener.
    ASSERT_EQ (MeterTimer::getInstanceWithoutCreating()->getNumListeners(), 1);

    // Deletes the timer as the framework does when the application ends, while the meter and the
    // remover still exist.
    juce::DeletedAtShutdown::deleteAll();
    EXPECT_EQ (MeterTimer::getInstanceWithoutCreating(), nullptr);

    // The meter's destructor and the remover both have to look for the timer without creating it.
    // Otherwise the check below would find a new one, made during shutdown.
    meter.reset();
    remover();
    EXPECT_EQ (MeterTimer::getInstanceWithoutCreating(), nullptr);

    // A later user gets a fresh timer.
    auto* fresh = MeterTimer::getInstance();
    ASSERT_NE (fresh, nullptr);
    EXPECT_EQ (fresh->getNumListeners(), 0);
}
