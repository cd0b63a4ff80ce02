/*
 * Exercises an overlay that fades in over a content component, and the pauses it puts on the
 * shared meter timer meanwhile. Showing takes a pause and buffers the content; both last until the
 * fade-out ends or the overlay is destroyed. The fade advances when a test calls the overlay's
 * timer callback, and the visibility function is told at the end of the fade, or at once when
 * there is no content. The meter timer is shared by the tests, so the fixture checks that they
 * start and finish without pauses.
 */
#include "tests/support/ScopedDefaultLook.h"
#include "tests/ui/widgets/KitTestLook.h"
#include "ui/widgets/MeterTimer.h"
#include "ui/widgets/OverlayComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Look = testsupport::ScopedDefaultLook<kittests::KitTestLook>;

namespace
{
// A solid colour makes the dimming computable from a single pixel.
struct RedContent : juce::Component
{
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::red); }
};

/** A window holding the content, with the overlay placed over it. */
struct Page
{
    // The content is added before the overlay, which puts the overlay in front. Visibility reports
    // are collected in order, so a test can check both their values and their number.
    explicit Page (juce::Colour colour = juce::Colour (0x80000000))
    {
        window.setSize (200, 150);
        content.setBounds (window.getLocalBounds());
        window.addAndMakeVisible (content);
        overlay = std::make_unique<OverlayComponent> (&content, colour);
        overlay->setBounds (window.getLocalBounds());
        window.addAndMakeVisible (*overlay);
        overlay->setOnVisibilityChanged ([this] (bool shown) { told.push_back (shown); });
    }

    /** Runs the fade to its end; returns how many ticks moved the fade. */
    int finishFade()
    {
        int steps = 0;
        for (int i = 0; i < 50 && overlay->isFading(); ++i)
        {
            const auto before = overlay->getFadePosition();
            overlay->timerCallback();
            steps += overlay->getFadePosition() != before ? 1 : 0;
        }
        return steps;
    }

    juce::Component window;
    RedContent content;
    std::unique_ptr<OverlayComponent> overlay;
    std::vector<bool> told;
};

MeterTimer& meters()
{
    return *MeterTimer::getInstance();
}

class Overlay : public ::testing::Test
{
protected:
    // A pause left by an earlier test would make the checks of isRunning meaningless, so such a
    // state fails here at once.
    void SetUp() override
    {
        ASSERT_EQ (meters().getNumPauses(), 0);
        ASSERT_TRUE (meters().isRunning());
    }

    void TearDown() override { EXPECT_EQ (meters().getNumPauses(), 0) << "a pause was left behind"; }

    Look look;
};
} // namespace

// The pause and the buffered image appear as soon as showing starts, not when the fade completes,
// so that neither the meters nor the content are redrawn underneath a moving fade.
TEST_F (Overlay, ShowingAndHidingPausesTheMetersAndBuffersTheContentUntilTheFadeOutEnds)
{
    Page page;
    EXPECT_EQ (page.overlay->getName(), "Overlay Component");
    EXPECT_TRUE (page.overlay->isOpaque());

    page.overlay->setOverlayVisible (true);
    EXPECT_FALSE (meters().isRunning());
    EXPECT_NE (page.content.getCachedComponentImage(), nullptr);
    EXPECT_EQ (page.finishFade(), 11) << "0.1 a tick in floating point: 11 steps past 1";
    EXPECT_EQ (page.told, std::vector<bool> { true });
    EXPECT_EQ (page.overlay->getBackButton().getAlpha(), 1.0f);

    page.overlay->setOverlayVisible (false);
    EXPECT_FALSE (meters().isRunning()) << "paused until the fade-out ends";
    // The fade-in ended near 1.1 rather than at 1. Eleven steps back leave about zero, and one
    // more is needed to pass it.
    EXPECT_EQ (page.finishFade(), 12);
    EXPECT_EQ (page.told, (std::vector<bool> { true, false }));
    EXPECT_TRUE (meters().isRunning());
    EXPECT_EQ (page.content.getCachedComponentImage(), nullptr);
    EXPECT_EQ (page.overlay->getBackButton().getAlpha(), 0.0f);
}

TEST_F (Overlay, ShowingWhileShownCallsTheVisibilityFunctionAgain)
{
    Page page;
    page.overlay->setOverlayVisible (true);
    page.finishFade();
    page.overlay->setOverlayVisible (true);
    EXPECT_TRUE (page.overlay->isFading());
    // The position is already at its end, so the first tick finishes the fade without a step, yet
    // the function is told once more.
    EXPECT_EQ (page.finishFade(), 0);
    EXPECT_EQ (page.told, (std::vector<bool> { true, true }));
    EXPECT_EQ (meters().getNumPauses(), 1) << "still one pause";

    // Hides the overlay again so that its pause is gone before TearDown counts.
    page.overlay->setOverlayVisible (false);
    page.finishFade();
}

// The overlays hold one pause apiece, so the count goes from 2 to 1 to 0 and the meters run again
// at 0.
TEST_F (Overlay, TwoOverlaysKeepTheMetersPausedUntilBothAreHidden)
{
    Page first, second;
    first.overlay->setOverlayVisible (true);
    second.overlay->setOverlayVisible (true);
    first.finishFade();
    second.finishFade();
    EXPECT_EQ (meters().getNumPauses(), 2);

    first.overlay->setOverlayVisible (false);
    first.finishFade();
    EXPECT_FALSE (meters().isRunning()) << "the second overlay still shows";

    second.overlay->setOverlayVisible (false);
    second.finishFade();
    EXPECT_TRUE (meters().isRunning());
}

TEST_F (Overlay, AnOverlayDestroyedWhileShownReleasesItsPause)
{
    Page page;
    page.overlay->setOverlayVisible (true);
    // One tick leaves the fade unfinished, so the destructor has to clean up in the middle of it.
    page.overlay->timerCallback();
    page.overlay.reset();
    EXPECT_TRUE (meters().isRunning());
    EXPECT_EQ (page.content.getCachedComponentImage(), nullptr);
}

// With the content gone there is nothing left to fade, so hiding skips the fade and reports false
// immediately. True is never reported, because the fade-in was not ticked to its end.
TEST_F (Overlay, HidingAfterTheContentWentReleasesThePauseAtOnce)
{
    auto content = std::make_unique<RedContent>();
    content->setSize (100, 100);
    OverlayComponent overlay (content.get(), juce::Colours::black);
    std::vector<bool> told;
    overlay.setOnVisibilityChanged ([&] (bool shown) { told.push_back (shown); });
    overlay.setOverlayVisible (true);
    content.reset();

    overlay.setOverlayVisible (false);
    EXPECT_EQ (told, std::vector<bool> { false });
    EXPECT_TRUE (meters().isRunning());
}

TEST_F (Overlay, SetActiveStillStopsAndStartsTheMeters)
{
    Page page;
    page.overlay->setOverlayVisible (true);
    // Switching the timer off and on must not wipe the pauses: it runs only while it is active and
    // no pause is held.
    meters().setActive (false);
    meters().setActive (true);
    EXPECT_FALSE (meters().isRunning()) << "the overlay's pause holds";
    page.overlay->setOverlayVisible (false);
    page.finishFade();
    EXPECT_TRUE (meters().isRunning());
}

// Nothing needs buffering or fading, so no pause is taken either. The blue passed in does not
// show; the overlay paints plain black.
TEST_F (Overlay, WithoutContentItIsBlackAndTellsAtOnce)
{
    OverlayComponent overlay (nullptr, juce::Colours::blue);
    std::vector<bool> told;
    overlay.setOnVisibilityChanged ([&] (bool shown) { told.push_back (shown); });
    overlay.setSize (50, 50);

    overlay.setOverlayVisible (true);
    EXPECT_EQ (told, std::vector<bool> { true });
    EXPECT_FALSE (overlay.isFading());
    EXPECT_TRUE (meters().isRunning());
    EXPECT_EQ (kittests::pixelAt (overlay, 25, 25), juce::Colours::black);
}

TEST_F (Overlay, PaintsTheFrozenContentDimmedByItsColour)
{
    Page page;
    page.overlay->setOverlayVisible (true);
    page.finishFade();
    const auto pixel = kittests::pixelAt (*page.overlay, 100, 100);
    // Alpha 0x80 lets 127 / 255 of the red through, which is 0x7f; the tolerance covers rounding.
    EXPECT_NEAR (pixel.getRed(), 0x7f, 3) << "red content under half-transparent black";
    EXPECT_EQ (pixel.getAlpha(), 255);
    page.overlay->setOverlayVisible (false);
    page.finishFade();
}

// The overlay is a child of the component it would picture, so drawing that content would draw the
// overlay again, without end. It fills with black instead, and the content's red must not appear.
TEST_F (Overlay, AnOverlayInsideItsOwnContentFillsInsteadOfRecursing)
{
    RedContent content;
    content.setSize (120, 80);
    OverlayComponent overlay (&content, juce::Colour (0x80000000));
    overlay.setBounds (content.getLocalBounds());
    content.addAndMakeVisible (overlay);
    overlay.setOverlayVisible (true);
    while (overlay.isFading())
        overlay.timerCallback();

    const auto pixel = kittests::pixelAt (overlay, 60, 40);
    EXPECT_EQ (pixel.getRed(), 0) << "black under the overlay colour, no picture of itself";
    EXPECT_EQ (pixel.getAlpha(), 255);

    overlay.setOverlayVisible (false);
    while (overlay.isFading())
        overlay.timerCallback();
    content.removeChildComponent (&overlay);
}

TEST_F (Overlay, TheBackButtonSitsTopLeftAndCallsItsFunction)
{
    Page page;
    int backs = 0;
    page.overlay->setOnBackButton ([&] { ++backs; });
    auto& back = page.overlay->getBackButton();
    EXPECT_EQ (back.getName(), "Overlay Back Button");
    EXPECT_EQ (back.getBounds(), juce::Rectangle<int> (10, 10, 40, 40));
    EXPECT_EQ (back.getDescription(), "Toggle this button to return to the mixer window");
    // The button does not flip on a click, so its toggle state is not a record of whether the
    // overlay is shown.
    EXPECT_FALSE (back.getClickingTogglesState());
    EXPECT_TRUE (back.isVisible());

    back.setToggleState (true, juce::sendNotification); // a click as the framework sends one
    // The function runs inside the call above, so no message loop is needed before counting.
    EXPECT_EQ (backs, 1);
}

TEST_F (Overlay, MeterPausesAreCountedAndSetActiveStaysInCharge)
{
    auto& timer = meters();
    timer.addPause();
    timer.addPause();
    // Two pauses minus one leaves one, so a single release must not restart the meters.
    timer.releasePause();
    EXPECT_FALSE (timer.isRunning()) << "one pause is still held";
    timer.setActive (false);
    // The last pause goes while the timer is inactive, so its release must not start the clock.
    // Activating it does.
    timer.releasePause();
    EXPECT_FALSE (timer.isRunning()) << "inactive without pauses";
    EXPECT_TRUE (timer.isTimerRunning() == timer.isRunning());
    timer.setActive (true);
    EXPECT_TRUE (timer.isRunning());
    EXPECT_EQ (timer.getNumPauses(), 0);
}
