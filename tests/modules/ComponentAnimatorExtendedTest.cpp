// Staggered batches on the desktop's component animator: start windows, one end report,
// and cancelling that leaves other animations alone.

#include "modules/utility/ComponentAnimatorExtended.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A component keeps its alpha in eight bits.
constexpr float alphaTolerance = 1.0f / 255.0f;

using utility::ComponentAnimatorExtended;

// The desktop's animator is shared by the whole process, while the components belong to one test.
// The destructor therefore cancels whatever is still running on them before they go. The counter
// records how often a batch reported its end, and the 40 ms steps after the first are made by
// calling timerCallback() directly.
class ComponentAnimatorExtendedTest : public ::testing::Test
{
protected:
    ComponentAnimatorExtendedTest()
    {
        for (auto* c : { &a, &b, &c3, &other })
            c->setBounds (0, 0, 10, 10);
        batchAnimator.setOnFinished ([this] { ++finished; });
    }

    ~ComponentAnimatorExtendedTest() override
    {
        // False leaves the component where it is instead of moving it to its target.
        for (auto* c : { &a, &b, &c3, &other })
            desktopAnimator().cancelAnimation (c, false);
    }

    static juce::ComponentAnimator& desktopAnimator() { return juce::Desktop::getInstance().getAnimator(); }

    // The entry refers to the caller's rectangle, as the test that changes targetB after building
    // its entry relies on. Pass one that outlives the batch, not a temporary.
    ComponentAnimatorExtended::Entry entry (juce::Component& c, const juce::Rectangle<int>& bounds, int startMs,
                                            float alpha = 1.0f, int durationMs = 1000)
    {
        return { &c, false, bounds, alpha, startMs, durationMs, 0.0, 0.0 };
    }

    juce::Component a, b, c3, other;
    juce::Rectangle<int> targetA { 100, 0, 20, 20 }, targetB { 0, 100, 30, 30 }, targetC { 50, 50, 5, 5 };
    int finished = 0;
    ComponentAnimatorExtended batchAnimator { 40 };
};

TEST_F (ComponentAnimatorExtendedTest, BatchStartingAtZeroStartsEverythingAndFinishesOnce)
{
    ComponentAnimatorExtended::Batch batch { entry (a, targetA, 0), entry (b, targetB, 0) };

    batchAnimator.animate (batch);

    EXPECT_TRUE (desktopAnimator().isAnimating (&a));
    EXPECT_TRUE (desktopAnimator().isAnimating (&b));
    // The report means that every entry has been started, not that the animations are over: both
    // have 1000 ms to run. With nothing left to start, no timer is needed.
    EXPECT_EQ (finished, 1);
    EXPECT_FALSE (batchAnimator.isTimerRunning());
}

TEST_F (ComponentAnimatorExtendedTest, EntriesStartInTheWindowOfTheirStartTime)
{
    // Interval 40: the steps at 0, 40 and 80 ms start the entries of (-40, 0], (0, 40] and (40, 80].
    ComponentAnimatorExtended::Batch batch { entry (a, targetA, 0), entry (b, targetB, 40), entry (c3, targetC, 41) };

    // animate() makes the step at 0 itself, so only a is moving before the first timer tick.
    batchAnimator.animate (batch);
    EXPECT_TRUE (desktopAnimator().isAnimating (&a));
    EXPECT_FALSE (desktopAnimator().isAnimating (&b));
    EXPECT_TRUE (batchAnimator.isTimerRunning());

    // The step at 40 takes b, whose start time is exactly on the window's closed end; c3 at 41
    // just misses it and waits for the step at 80.
    batchAnimator.timerCallback();
    EXPECT_TRUE (desktopAnimator().isAnimating (&b));
    EXPECT_FALSE (desktopAnimator().isAnimating (&c3));
    EXPECT_EQ (finished, 0);

    batchAnimator.timerCallback();
    EXPECT_TRUE (desktopAnimator().isAnimating (&c3));
    EXPECT_EQ (finished, 1);
    EXPECT_FALSE (batchAnimator.isTimerRunning());
    // Three steps of 40: elapsed time is counted in steps, not measured.
    EXPECT_EQ (batchAnimator.getElapsed(), 120);
}

TEST_F (ComponentAnimatorExtendedTest, CancelEndsOnlyItsOwnBatch)
{
    // An animation from outside the batch on the same desktop animator, which cancel() must not
    // touch.
    desktopAnimator().animateComponent (&other, { 200, 200, 10, 10 }, 1.0f, 1000, false, 0.0, 0.0);
    ComponentAnimatorExtended::Batch batch { entry (a, targetA, 0, 0.25f), entry (b, targetB, 400, 0.5f) };
    batchAnimator.animate (batch);

    batchAnimator.cancel();

    EXPECT_FALSE (batchAnimator.isTimerRunning());
    EXPECT_FALSE (desktopAnimator().isAnimating (&a));
    // The started entry jumps to its final bounds and alpha. The one still waiting for 400 ms gets
    // only its final alpha and keeps its old bounds.
    EXPECT_EQ (a.getBounds(), targetA);
    EXPECT_NEAR (a.getAlpha(), 0.25f, alphaTolerance);
    EXPECT_NEAR (b.getAlpha(), 0.5f, alphaTolerance);
    EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (0, 0, 10, 10)); // never started
    EXPECT_TRUE (desktopAnimator().isAnimating (&other));
    // A cancelled batch does not report.
    EXPECT_EQ (finished, 0);
}

TEST_F (ComponentAnimatorExtendedTest, NewBatchEndsThePreviousOneAndUsesTheCallersCurrentBounds)
{
    ComponentAnimatorExtended::Batch first { entry (a, targetA, 0, 0.5f) };
    ComponentAnimatorExtended::Batch second { entry (b, targetB, 40) };
    // The only entry starts at 0, so this batch reports at once, though a's animation is still
    // running.
    batchAnimator.animate (first);

    targetB = { 7, 8, 9, 10 }; // the caller's table changes before the entry starts
    batchAnimator.animate (second);

    // Starting the second batch brings a to its end state, even though the first batch had already
    // reported.
    EXPECT_EQ (a.getBounds(), targetA);
    EXPECT_NEAR (a.getAlpha(), 0.5f, alphaTolerance);
    batchAnimator.timerCallback();
    ASSERT_TRUE (desktopAnimator().isAnimating (&b));
    // True moves b to its target at once, which shows the bounds the animation was started with:
    // the changed ones.
    desktopAnimator().cancelAnimation (&b, true);
    EXPECT_EQ (b.getBounds(), targetB);
    EXPECT_EQ (finished, 2);
}

TEST_F (ComponentAnimatorExtendedTest, ReportMayStartTheNextBatch)
{
    ComponentAnimatorExtended::Batch first { entry (a, targetA, 0), entry (b, targetB, 40) };
    ComponentAnimatorExtended::Batch second { entry (c3, targetC, 40) };
    batchAnimator.setOnFinished ([&]
    {
        // Only the first report starts another batch; without the condition each end would start
        // second again.
        if (++finished == 1)
            batchAnimator.animate (second);
    });

    batchAnimator.animate (first);
    batchAnimator.timerCallback();

    // The tick that started b reported and, from inside that report, began the second batch.
    // Ending the first must not stop the timer or clear the batch that the callback has just set.
    EXPECT_EQ (finished, 1);
    // The animator holds the address of the caller's batch, so a batch must stay alive while it
    // runs.
    EXPECT_EQ (batchAnimator.getBatch(), &second);
    EXPECT_TRUE (batchAnimator.isTimerRunning());
    batchAnimator.timerCallback();
    EXPECT_TRUE (desktopAnimator().isAnimating (&c3));
    EXPECT_EQ (finished, 2);
}

TEST_F (ComponentAnimatorExtendedTest, DeletedComponentIsSkipped)
{
    auto gone = std::make_unique<juce::Component>();
    // Both entries wait for the step at 40, so the component is deleted before its animation
    // starts.
    ComponentAnimatorExtended::Batch batch { entry (*gone, targetA, 40), entry (a, targetB, 40) };
    batchAnimator.animate (batch);
    gone.reset();

    batchAnimator.timerCallback();
    // Cancelling after the report still brings a to its target, passes over the deleted component
    // and adds no second report.
    batchAnimator.cancel();

    EXPECT_EQ (a.getBounds(), targetB);
    EXPECT_EQ (finished, 1);
}

TEST_F (ComponentAnimatorExtendedTest, EmptyBatchFinishesAtOnce)
{
    ComponentAnimatorExtended::Batch empty;
    batchAnimator.animate (empty);
    // With no entries there is nothing to wait for, yet the caller still gets its one report.
    EXPECT_EQ (finished, 1);
    EXPECT_FALSE (batchAnimator.isTimerRunning());
}
} // namespace
