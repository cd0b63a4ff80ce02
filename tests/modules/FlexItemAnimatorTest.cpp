// The process-wide flex-item animator on a real flex box of components, stepped by hand
// on an injected millisecond clock.

#include "modules/utility/FlexItemAnimator.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using utility::FlexBoxAnimated;
using utility::FlexItemAnimator;

// The animator is one object for the whole process, so this fixture lends it a clock and a
// two-item column and takes both back afterwards. No time passes unless a test calls stepBy, which
// moves the clock and runs the timer's callback directly.
class FlexItemAnimatorTest : public ::testing::Test
{
protected:
    FlexItemAnimatorTest()
    {
        // The lambda reads the fixture's own member, so the clock must be replaced before the
        // fixture goes; the destructor does that.
        animator.setClock ([this] { return now; });
        box.items.add (juce::FlexItem (first).withWidth (100).withHeight (40));
        box.items.add (juce::FlexItem (second).withWidth (100).withHeight (40));
        // The first layout puts the second item at y = 40, right under the first. The height of
        // 400 leaves room for the items to grow, up to 140 here.
        box.performLayout (juce::Rectangle<int> (0, 0, 200, 400));
    }

    ~FlexItemAnimatorTest() override
    {
        // The animator outlives the box and the components, so its animations end here, while
        // those members still exist.
        animator.stopAll (false);
        animator.setClock ({});
    }

    /** Advances the clock and runs one step. */
    void stepBy (juce::int64 ms)
    {
        now += ms;
        animator.timerCallback();
    }

    // Fetched anew for each test, because the singleton test below deletes the instance and a
    // reference kept across tests would dangle.
    FlexItemAnimator& animator = *FlexItemAnimator::getInstance();
    juce::int64 now = 1000;
    // Declared before the box so that the box, whose items point at these components, is destroyed
    // first.
    juce::Component first, second;
    FlexBoxAnimated box { juce::FlexBox::Direction::column, juce::FlexBox::Wrap::noWrap,
                          juce::FlexBox::AlignContent::flexStart, juce::FlexBox::AlignItems::flexStart,
                          juce::FlexBox::JustifyContent::flexStart };
};

TEST_F (FlexItemAnimatorTest, SpeedsOfZeroEaseInAndOutAlongTwoTSquared)
{
    // The arguments after the index are target width, target height, milliseconds, start speed and
    // end speed. The height runs from 40 to 140, so a distance d along the curve shows as 40 + 100
    // d.
    animator.animateItem (box, 0, 100, 140, 1000, 0.0, 0.0);
    EXPECT_TRUE (animator.isTimerRunning());
    EXPECT_EQ (animator.getTimerInterval(), 20);

    struct Case { juce::int64 at; double d; };
    // The first half follows 2t² and the second mirrors it as 1 - 2(1 - t)²: t = 0.25 gives 0.125
    // and t = 0.75 gives 1 - 2 * 0.0625 = 0.875.
    const Case cases[] = { { 100, 0.02 }, { 250, 0.125 }, { 400, 0.32 }, { 500, 0.5 },
                           { 750, 0.875 }, { 900, 0.98 } };
    juce::int64 t = 0;

    for (auto c : cases)
    {
        // The cases hold times since the start, while stepBy takes a difference: 100, then 150,
        // 150, 100, 250 and 150.
        stepBy (c.at - t);
        t = c.at;
        const auto expected = 40.0 + c.d * 100.0;
        EXPECT_NEAR (box.items[0].height, expected, 1e-3) << "at " << c.at << " ms";
        // Component bounds are whole pixels while the flex item keeps a fraction, hence the wider
        // tolerance.
        EXPECT_NEAR (first.getHeight(), expected, 1.0) << "at " << c.at << " ms";
        EXPECT_EQ (second.getY(), first.getBottom()) << "laid out again at " << c.at << " ms";
        EXPECT_TRUE (animator.isAnimating (box, 0));
    }

    stepBy (100); // t = 1: the item lands on its target
    EXPECT_FLOAT_EQ (box.items[0].height, 140.0f);
    EXPECT_EQ (first.getHeight(), 140);
    EXPECT_FALSE (animator.isAnimating());
    EXPECT_FALSE (animator.isTimerRunning());
}

TEST (FlexItemAnimatorCurve, MiddleSpeedMakesEveryCurveEndAtOne)
{
    struct Case { double start, end; };
    for (auto c : { Case { 0, 0 }, Case { 1, 1 }, Case { 2, 0 }, Case { 0, 3 }, Case { 0.5, 1.5 } })
    {
        // The speed ramps from start to middle in the first half and on to end in the second,
        // covering (s + middle) / 4 + (middle + e) / 4. Setting that to 1, with s and e as
        // multiples of middle, gives this formula. For { 2, 0 } the middle is 1 and s is 2, so
        // half the time covers 0.75.
        const auto middle = 4.0 / (c.start + c.end + 2.0);
        const auto s = middle * c.start, e = middle * c.end;
        EXPECT_NEAR (FlexItemAnimator::distanceAt (1.0, s, middle, e), 1.0, 1e-12) << c.start << " " << c.end;
        EXPECT_NEAR (FlexItemAnimator::distanceAt (0.5, s, middle, e), 0.25 * (s + middle), 1e-12);
    }

    // Mean speed at both ends: a straight line.
    EXPECT_NEAR (FlexItemAnimator::distanceAt (0.3, 1, 1, 1), 0.3, 1e-12);
    // The points 0.3 and 0.8 lie on either side of the middle, so both halves of the curve are
    // checked.
    EXPECT_NEAR (FlexItemAnimator::distanceAt (0.8, 1, 1, 1), 0.8, 1e-12);
}

TEST_F (FlexItemAnimatorTest, DurationZeroEndsAtTheTargetAfterOneMillisecond)
{
    animator.animateItem (box, 1, 60, 90, 0, 1.0, 1.0);
    // Even with no duration the animation is registered first and ends only at a step.
    ASSERT_TRUE (animator.isAnimating (box, 1));

    stepBy (2);

    EXPECT_FALSE (animator.isAnimating());
    EXPECT_FLOAT_EQ (box.items[1].width, 60.0f);
    EXPECT_FLOAT_EQ (box.items[1].height, 90.0f);
    EXPECT_EQ (second.getBounds().getHeight(), 90);
    EXPECT_EQ (second.getBounds().getWidth(), 60);
    EXPECT_FALSE (animator.isTimerRunning());
}

TEST_F (FlexItemAnimatorTest, SizesAreRefusedWhileTheItemAnimates)
{
    animator.animateItem (box, 0, 100, 80, 500, 0.0, 0.0);
    stepBy (100);
    // At t = 0.2 the distance is 2 * 0.04 = 0.08, so the height is about 40 + 0.08 * 40 = 43.2.
    const auto heightNow = box.items[0].height;

    // The three numbers are minimum, size and maximum. Width is refused as well, though only the
    // height is moving.
    EXPECT_FALSE (animator.setItemHeight (box, 0, 10, 20, 30));
    EXPECT_FALSE (animator.setItemWidth (box, 0, 10, 20, 30));
    EXPECT_FLOAT_EQ (box.items[0].height, heightNow);
    // Zero is a flex item's default minimum, so the refusal left the limits alone too.
    EXPECT_FLOAT_EQ (box.items[0].minHeight, 0.0f);

    // The other item is free; an index out of range is not.
    EXPECT_TRUE (animator.setItemHeight (box, 1, 40, 60, 80));
    EXPECT_FLOAT_EQ (box.items[1].minHeight, 40.0f);
    EXPECT_FLOAT_EQ (box.items[1].maxHeight, 80.0f);
    EXPECT_EQ (second.getHeight(), 60);
    EXPECT_FALSE (animator.setItemHeight (box, 2, 40, 60, 80));
    EXPECT_FALSE (animator.setItemWidth (box, -1, 40, 60, 80));

    // In all 600 ms have passed of an animation of 500, so the item is free again.
    stepBy (500);
    EXPECT_TRUE (animator.setItemWidth (box, 0, 50, 70, 90));
    EXPECT_EQ (first.getWidth(), 70);
}

TEST_F (FlexItemAnimatorTest, IndexOutOfRangeStartsNothing)
{
    animator.animateItem (box, 2, 10, 10, 100, 0, 0);
    animator.animateItem (box, -1, 10, 10, 100, 0, 0);
    EXPECT_FALSE (animator.isAnimating());
    EXPECT_FALSE (animator.isTimerRunning());
}

TEST_F (FlexItemAnimatorTest, BoxDeletedDuringAnAnimationEndsIt)
{
    auto temporary = std::make_unique<FlexBoxAnimated>();
    temporary->items.add (juce::FlexItem (100, 40));
    animator.animateItem (*temporary, 0, 100, 80, 500, 0, 0);
    // A second animation on a living box shows that dropping the dead one neither ends the others
    // nor stops the timer.
    animator.animateItem (box, 0, 100, 80, 500, 0, 0);
    temporary.reset();

    stepBy (100);

    EXPECT_FALSE (animator.isAnimating (box, 1));
    EXPECT_TRUE (animator.isAnimating (box, 0));
    EXPECT_TRUE (animator.isTimerRunning());
}

TEST_F (FlexItemAnimatorTest, ItemsRemovedMeanwhileLandNowhere)
{
    animator.animateItem (box, 1, 100, 80, 500, 0, 0);
    // Index 1 no longer exists, so the next step has to check the index again rather than rely on
    // the check made at the start.
    box.items.removeLast();

    stepBy (100);

    EXPECT_FALSE (animator.isAnimating());
    EXPECT_EQ (box.items.size(), 1);
}

TEST_F (FlexItemAnimatorTest, ItemAlreadyAtItsTargetEndsOnTheFirstStep)
{
    // The target equals the present size of 100 by 40, so the animation ends after 20 ms instead
    // of running its 500.
    animator.animateItem (box, 0, 100, 40, 500, 0, 0);
    stepBy (20);
    EXPECT_FALSE (animator.isAnimating());
}

TEST_F (FlexItemAnimatorTest, NewTargetRestartsFromWhereTheItemIs)
{
    animator.animateItem (box, 0, 100, 140, 1000, 0, 0);
    stepBy (500); // half way: 90
    animator.animateItem (box, 0, 100, 40, 100, 1, 1); // straight back down in 100 ms

    // Speeds of 1 give a straight line from 90 to 40, so half of the 100 ms leaves 90 - 25 = 65.
    // Starting from the old origin or the old start time would give another height.
    stepBy (50);
    EXPECT_NEAR (box.items[0].height, 65.0, 1e-3);
    EXPECT_TRUE (animator.isAnimating (box, 0));
}

TEST_F (FlexItemAnimatorTest, StopAllJumpsToTheTargetsOrLeavesTheItems)
{
    animator.animateItem (box, 0, 100, 140, 1000, 0, 0);
    animator.animateItem (box, 1, 100, 10, 1000, 0, 0);
    // At t = 0.25 the distance is 0.125: the first item is at 52.5 and the second, shrinking from
    // 40 to 10, at 36.25.
    stepBy (250);
    const auto secondHeight = box.items[1].height;

    animator.stopAll (false);
    EXPECT_FALSE (animator.isAnimating());
    EXPECT_FALSE (animator.isTimerRunning());
    EXPECT_FLOAT_EQ (box.items[1].height, secondHeight);

    animator.animateItem (box, 0, 100, 140, 1000, 0, 0);
    // The jump needs no step and lays the box out as well, as the component's height shows.
    animator.stopAll (true);
    EXPECT_FLOAT_EQ (box.items[0].height, 140.0f);
    EXPECT_EQ (first.getHeight(), 140);
}

TEST_F (FlexItemAnimatorTest, ChangeMessagesWhenAnAnimationIsAddedAndWhenItEnds)
{
    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int count = 0;
    } counter;
    animator.addChangeListener (&counter);

    animator.animateItem (box, 0, 100, 80, 100, 0, 0);
    animator.animateItem (box, 0, 100, 90, 100, 0, 0); // the same item: no new animation
    // Running the loop may also fire the animator's real timer, but the injected clock stands
    // still, so the animation cannot run out here.
    testsupport::runMessageLoopUntil ([&] { return counter.count > 0; });
    EXPECT_EQ (counter.count, 1);

    stepBy (200);
    testsupport::runMessageLoopUntil ([&] { return counter.count > 1; });
    EXPECT_EQ (counter.count, 2);
    // The counter is local and the animator is not, so it must be unregistered before the test
    // returns.
    animator.removeChangeListener (&counter);
}

// This test uses no fixture, since the fixture's reference and destructor would reach the deleted
// object.
TEST (FlexItemAnimatorSingleton, DeletionClearsTheInstance)
{
    auto* instance = FlexItemAnimator::getInstance();
    ASSERT_EQ (FlexItemAnimator::getInstanceWithoutCreating(), instance);

    delete instance;

    EXPECT_EQ (FlexItemAnimator::getInstanceWithoutCreating(), nullptr);
    EXPECT_NE (FlexItemAnimator::getInstance(), nullptr); // made again on the next use
}
} // namespace
