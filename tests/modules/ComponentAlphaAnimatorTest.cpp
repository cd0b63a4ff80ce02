// Fading a set of components together, tick by tick.

#include "modules/utility/ComponentAlphaAnimator.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// A component keeps its alpha in eight bits.
constexpr float alphaTolerance = 1.0f / 255.0f;

using utility::ComponentAlphaAnimator;

TEST (ComponentAlphaAnimator, FadeInOfTwoComponentsReachesFullOpacityOnTheThirdTick)
{
    juce::Component first, second;
    // A starting alpha other than 0 or 1 shows that a fade in begins from 0 whatever the component
    // had before.
    first.setAlpha (0.7f);
    ComponentAlphaAnimator fader;
    fader.addComponent (&first);
    fader.addComponent (&second);

    fader.start (true);

    for (auto* c : { &first, &second })
    {
        // A new juce::Component is invisible, so start (true) must have shown both.
        EXPECT_TRUE (c->isVisible());
        EXPECT_NEAR (c->getAlpha(), 0.0f, alphaTolerance);
    }
    EXPECT_TRUE (fader.isTimerRunning());
    EXPECT_EQ (fader.getTimerInterval(), 40);

    // Each tick adds 0.5. Full opacity is there at the second tick, but the timer runs on until
    // the third, which changes nothing and stops it. The ticks are called by hand, so no message
    // loop is needed.
    const float expected[] = { 0.5f, 1.0f, 1.0f };
    for (int tick = 0; tick < 3; ++tick)
    {
        fader.timerCallback();
        EXPECT_NEAR (first.getAlpha(), expected[tick], alphaTolerance) << "tick " << tick + 1;
        EXPECT_NEAR (second.getAlpha(), expected[tick], alphaTolerance) << "tick " << tick + 1;
        EXPECT_EQ (fader.isTimerRunning(), tick < 2) << "tick " << tick + 1;
    }
}

TEST (ComponentAlphaAnimator, FadeOutStopsBelowZeroAndLeavesVisibilityAlone)
{
    juce::Component c;
    c.setVisible (true);
    ComponentAlphaAnimator fader;
    fader.addComponent (&c);

    fader.start (false);
    EXPECT_NEAR (c.getAlpha(), 1.0f, alphaTolerance);

    // The same steps downwards: 1 to 0.5 to 0, then a last tick that stays at 0 and stops the
    // timer. The component ends transparent yet still visible, so hiding it is left to the caller.
    const float expected[] = { 0.5f, 0.0f, 0.0f };
    for (int tick = 0; tick < 3; ++tick)
    {
        fader.timerCallback();
        EXPECT_NEAR (c.getAlpha(), expected[tick], alphaTolerance) << "tick " << tick + 1;
    }
    EXPECT_FALSE (fader.isTimerRunning());
    EXPECT_TRUE (c.isVisible());
}

TEST (ComponentAlphaAnimator, ComponentDeletedDuringAFadeIsSkipped)
{
    auto gone = std::make_unique<juce::Component>();
    juce::Component kept;
    ComponentAlphaAnimator fader;
    fader.addComponent (gone.get());
    fader.addComponent (&kept);
    fader.addComponent (nullptr);
    // The null pointer was not added, so only the two real components count.
    EXPECT_EQ (fader.getNumComponents(), 2);

    fader.start (true);
    // Deleted without telling the fader, which must notice it by itself on the next tick and still
    // move the other component on.
    gone.reset();
    fader.timerCallback();

    EXPECT_NEAR (kept.getAlpha(), 0.5f, alphaTolerance);

    fader.start (true); // a new fade also skips it
    EXPECT_NEAR (kept.getAlpha(), 0.0f, alphaTolerance);
}
} // namespace
