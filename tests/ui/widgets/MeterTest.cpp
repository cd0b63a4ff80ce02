// Bar meter ballistics and repaints, the combined meter (label, clip indicator, layout),
// the meter group and the history meter, painted by a recording look.

#include "tests/support/MouseEvents.h"
#include "tests/support/ScopedOnDesktop.h"
#include "tests/support/RecordingLookAndFeel.h"
#include "tests/support/RepaintCounter.h"
#include "tests/support/ScopedDefaultLook.h"
#include "tests/support/MessageLoop.h"
#include "ui/look/AccessibilityAnnouncer.h"
#include "ui/look/CustomColourIds.h"
#include "ui/widgets/HistoryMeter.h"
#include "ui/widgets/MeterGroupComponent.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace
{
struct MeterFixture : ::testing::Test
{
    // A base class member is built before the meters in derived fixtures and destroyed after them,
    // so no meter outlives its look.
    ScopedDefaultLook<RecordingLookAndFeel> look;
};

// Drives the ballistics by hand. Tests that count ticks do not run the message loop, so the shared
// timer cannot slip in extra ones.
void ticks (ModernMeterComponent& meter, int n)
{
    for (int i = 0; i < n; ++i)
        meter.meterTimerTick();
}

/** A vertical meter 66 pixels high: one pixel per decibel. */
struct BarMeter : MeterFixture
{
    BarMeter() { meter.setSize (10, 66); }
    ModernMeterComponent meter;
};
} // namespace

TEST_F (BarMeter, RisesAtOnceAndFallsTwoDecibelsATick)
{
    // A rise needs one tick whatever its size. The bar then counts from the bottom of the scale:
    // -10 + 66 = 56 pixels.
    meter.setLevel (-10.0f);
    ticks (meter, 1);
    EXPECT_EQ (meter.getShownLevel(), -10.0f);
    EXPECT_EQ (meter.getLevelPixels(), 56);

    meter.setLevel (-20.0f);
    // The level is set once and then ticked six times. Five steps of 2 dB lead from -10 to -20,
    // and the sixth tick shows that the fall stops at the target.
    const float expected[] = { -12.0f, -14.0f, -16.0f, -18.0f, -20.0f, -20.0f };
    for (auto e : expected)
    {
        ticks (meter, 1);
        EXPECT_EQ (meter.getShownLevel(), e);
    }
    EXPECT_EQ (meter.getLevelPixels(), 46) << "the newest level is kept, not cleared by a tick";
}

TEST_F (BarMeter, LevelsOutsideTheScaleShowAnEmptyOrAFullBar)
{
    // Pixels are the level plus 66, limited to 0 and 66: -33 gives 33, while 6 dB is held at the
    // full 66.
    const struct { float level; int pixels; } cases[] = { { -100.0f, 0 }, { -66.0f, 0 }, { 0.0f, 66 }, { 6.0f, 66 }, { -33.0f, 33 } };
    for (auto c : cases)
    {
        // A fresh meter per case, because a used one falls by only 2 dB a tick: after the 6 dB
        // case, -33 would show as -2.
        ModernMeterComponent m;
        m.setSize (10, 66);
        m.setLevel (c.level);
        ticks (m, 1);
        EXPECT_EQ (m.getLevelPixels(), c.pixels) << c.level;
        EXPECT_GE (m.getShownLevel(), -66.0f);
        EXPECT_LE (m.getShownLevel(), 0.0f);
    }
}

// The hold is counted in ticks from the last time the level reached the peak. After it runs out,
// the peak falls 2 dB a tick like the bar, but with its own lower limit, the shown level.
TEST_F (BarMeter, ThePeakHoldsFiftyTicksThenFallsAndANewPeakRestartsTheHold)
{
    meter.setLevel (-6.0f);
    ticks (meter, 1);
    meter.setLevel (-60.0f);
    // The bar needs 27 of these ticks to fall from -6 to -60, so it is already at rest when the
    // hold ends.
    ticks (meter, 50);
    EXPECT_EQ (meter.getPeakLevel(), -6.0f) << "held for 50 ticks";
    EXPECT_EQ (meter.getPeakPixels(), 60);
    // Tick 51 after the peak is the first that moves it, from -6 to -8.
    ticks (meter, 1);
    EXPECT_EQ (meter.getPeakLevel(), -8.0f);
    ticks (meter, 2);
    EXPECT_EQ (meter.getPeakLevel(), -12.0f);
    // From -12 to -60 takes 24 ticks. The other six would carry the peak below the bar if nothing
    // stopped it.
    ticks (meter, 30);
    EXPECT_EQ (meter.getPeakLevel(), -60.0f) << "a falling peak stops at the shown level";

    // A level at or above the falling peak takes it over and holds again.
    meter.setLevel (-4.0f);
    ticks (meter, 1);
    EXPECT_EQ (meter.getPeakLevel(), -4.0f);
    meter.setLevel (-100.0f);
    ticks (meter, 50);
    EXPECT_EQ (meter.getPeakLevel(), -4.0f);
    // The fall from -4 to the bottom of the scale takes 31 ticks, so 40 are enough to reach -66.
    // The requested level of -100 must not pull the peak any lower.
    ticks (meter, 40);
    EXPECT_EQ (meter.getPeakLevel(), -66.0f) << "the peak stays on the scale";
}

TEST_F (MeterFixture, AHorizontalMeterCountsAlongItsWidthAndHasNoPeak)
{
    ModernMeterComponent meter (ModernMeterComponent::horizontal);
    meter.setSize (132, 6);
    // Horizontal meters have the peak switched off, which is why the peak pixels stay 0 below
    // although a level has been shown.
    EXPECT_FALSE (meter.isPeakEnabled());
    meter.setLevel (-33.0f);
    ticks (meter, 1);
    // The length is now the width: (-33 + 66) / 66 * 132 = 66 pixels.
    EXPECT_EQ (meter.getLevelPixels(), 66);
    EXPECT_EQ (meter.getPeakPixels(), 0);
}

TEST_F (MeterFixture, TheLookPreparesTheImageOnResizeAndPaintsWithThePixelCounts)
{
    ModernMeterComponent meter;
    // Both an empty size and a size with just one empty side must skip the look, since an image
    // needs a width and a height.
    meter.setSize (0, 0);
    EXPECT_EQ (look->count ("prepareMeterImage"), 0) << "no image of zero size";
    meter.setSize (8, 0);
    EXPECT_FALSE (meter.getMeterImage().isValid());

    meter.setSize (8, 66);
    ASSERT_EQ (look->count ("prepareMeterImage"), 1);
    EXPECT_EQ (meter.getMeterImage().getBounds(), juce::Rectangle<int> (8, 66));

    meter.setLevel (-16.0f);
    ticks (meter, 1);
    // A snapshot paints synchronously, so the recorded call can be read right after it.
    meter.createComponentSnapshot (meter.getLocalBounds());
    const auto* paint = look->last ("drawModernMeter");
    ASSERT_NE (paint, nullptr);
    // After a single tick the level and the peak stand together, at -16 + 66 = 50 pixels, so both
    // recorded numbers are the same.
    EXPECT_EQ (paint->first, 50);
    EXPECT_EQ (paint->second, 50);
}

TEST_F (MeterFixture, ATickThatMovesNoPixelRepaintsNothingAndTheParentIsNeverRepainted)
{
    juce::Component parent;
    parent.setSize (100, 100);
    ModernMeterComponent meter;
    meter.setBounds (10, 10, 10, 33); // half a pixel per decibel
    parent.addAndMakeVisible (meter);
    // The counters are attached after the layout is done, so repaints caused by sizing and adding
    // the meter are not counted.
    auto& meterRepaints = RepaintCounter::attach (meter);
    auto& parentRepaints = RepaintCounter::attach (parent);

    meter.setLevel (-10.0f);
    ticks (meter, 1);
    // From an empty bar to -10 dB is a move to (-10 + 66) / 2 = 28 pixels.
    EXPECT_EQ (meterRepaints.requests(), 1);

    meter.setLevel (-9.0f); // 28.5 pixels: the same whole pixel
    ticks (meter, 1);
    EXPECT_EQ (meter.getShownLevel(), -9.0f);
    EXPECT_EQ (meterRepaints.requests(), 1);

    ticks (meter, 10);
    EXPECT_EQ (meterRepaints.requests(), 1) << "a steady level and a held peak repaint nothing";

    // Three ticks give -11, -13 and -15 dB, or 27.5, 26.5 and 25.5 pixels. The whole pixel changes
    // every time, to 27, 26 and 25, which adds three repaints to the first one. The peak is still
    // held and adds none.
    meter.setLevel (-30.0f);
    ticks (meter, 3);
    EXPECT_EQ (meterRepaints.requests(), 4);

    EXPECT_EQ (parentRepaints.wholeRepaints, 0);
    // Areas that do reach the parent must lie inside the meter's bounds, so its neighbours are not
    // redrawn on every tick.
    for (auto& area : parentRepaints.areas)
        EXPECT_TRUE (meter.getBounds().contains (area)) << area.toString();
}

// ---------------------------------------------------------------------------------------

namespace
{
struct CombinedMeter : MeterFixture
{
    CombinedMeter()
    {
        meter.setSize (30, 200);
        meter.setChannelName ("Mic 1");
    }

    // Counts calls of the reset function handed to the meter. It is declared before the meter, so
    // it is set up before the callback that uses it exists.
    int resets = 0;
    ModernCombinedMeterComponent meter { [this] { ++resets; } };
};
} // namespace

// The combined meter collects the highest level between two timer callbacks, and the callback
// writes it and starts over. The tests call the timer function directly instead of waiting half a
// second.
TEST_F (CombinedMeter, TheLabelShowsTheMaximumOfEachHalfSecondTruncatedOnlyWhenItChanged)
{
    auto& label = meter.getLevelLabel();
    EXPECT_EQ (label.getName(), "Level Label");
    EXPECT_EQ (label.getText(), "-128");

    meter.setLevel (-30.0f);
    meter.setLevel (-20.4f);
    meter.setLevel (-25.0f);
    meter.timerCallback();
    // The largest of the three levels is -20.4, neither the first nor the last one set. Truncation
    // toward zero makes it -20.
    EXPECT_EQ (label.getText(), "-20");

    // The same raw maximum over the next update: nothing is written.
    label.setText ("untouched", juce::dontSendNotification);
    // Foreign text in the label reveals a write: had the callback written -20 again, the text
    // would be gone.
    meter.setLevel (-20.4f);
    meter.timerCallback();
    EXPECT_EQ (label.getText(), "untouched");

    meter.setLevel (-12.7f);
    meter.timerCallback();
    EXPECT_EQ (label.getText(), "-12") << "truncated toward zero";

    // No level came in since the last update, so the maximum is still at its starting value of
    // -128.
    meter.timerCallback();
    EXPECT_EQ (label.getText(), "-128") << "the maximum restarts after every update";
}

// The clipping flag and the button's toggle state are separate. State 2 sets both, state 0 clears
// only the flag, and the button with its description waits for a click.
TEST_F (CombinedMeter, ClipStatesSetTheIndicatorAndAnnounceOnceInAWindow)
{
    std::vector<std::pair<juce::String, AccessibilityAnnouncer::Priority>> said;
    // The sink is declared after the list it fills, so it is removed first and cannot write to a
    // destroyed list.
    AccessibilityAnnouncer::ScopedSink sink ([&] (const juce::String& t, AccessibilityAnnouncer::Priority p) { said.push_back ({ t, p }); });
    // Announcements need the meter to be on the desktop; the next test leaves this line out and
    // hears nothing.
    ScopedOnDesktop window (meter);
    auto& button = meter.getClipButton();
    EXPECT_EQ (button.getName(), "Mic 1");
    EXPECT_EQ (button.getDescription(), "Mic 1 clipping indicator off");

    meter.setClipState (2);
    // The repeated state must not announce again, or a channel that stays clipped would talk
    // without end.
    meter.setClipState (2);
    EXPECT_TRUE (meter.isClipping());
    ASSERT_EQ (said.size(), 1u);
    EXPECT_EQ (said[0].first, "Mic 1 is clipping");
    EXPECT_EQ (said[0].second, AccessibilityAnnouncer::Priority::medium);
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (button.getDescription(), "Mic 1 clipping indicator on");

    meter.setClipState (1);
    EXPECT_TRUE (meter.isClipping()) << "state 1 is ignored";

    meter.setClipState (0);
    EXPECT_FALSE (meter.isClipping());
    EXPECT_TRUE (button.getToggleState()) << "the button keeps its state until the next click";
    EXPECT_EQ (button.getDescription(), "Mic 1 clipping indicator on");
    EXPECT_EQ (said.size(), 1u);
}

TEST_F (CombinedMeter, WithoutAWindowNothingIsAnnounced)
{
    int said = 0;
    // The generic lambda takes whatever arguments the sink passes, as just the number of calls
    // matters.
    AccessibilityAnnouncer::ScopedSink sink ([&] (auto&&...) { ++said; });
    meter.setClipState (2);
    EXPECT_TRUE (meter.isClipping());
    EXPECT_EQ (said, 0);
}

// A plain click or press acknowledges clipping, while Alt turns the same gesture into a call of
// the reset function and leaves the meter as it is. Clearing is then up to whoever supplied that
// function.
TEST_F (CombinedMeter, AClickClearsTheIndicatorAndAltClickOnlyCallsTheReset)
{
    auto& button = meter.getClipButton();
    meter.setClipState (2);

    // Alt+click on the indicator: the reset function, and nothing toggles.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::altModifier;
    button.triggerClick();
    // triggerClick posts a message, so the click happens inside this loop. The global Alt state
    // has to stay set until then.
    runMessageLoopUntil ([&] { return resets == 1; });
    // The modifiers are global to the process. Left in place, they would turn the plain click
    // further down into another reset.
    juce::ModifierKeys::currentModifiers = {};
    EXPECT_EQ (resets, 1);
    EXPECT_TRUE (meter.isClipping());
    EXPECT_TRUE (button.getToggleState());

    // Alt and a press anywhere on the meter: the same.
    meter.mouseDown (mouseEventAt (meter, { 15.0f, 100.0f }, juce::ModifierKeys::altModifier));
    // A direct mouseDown carries its own modifiers and runs at once, so no message loop is needed.
    EXPECT_EQ (resets, 2);
    EXPECT_TRUE (meter.isClipping());

    // This click goes through the button without Alt, so it brings the flag, the toggle state and
    // the description back into step.
    button.triggerClick();
    runMessageLoopUntil ([&] { return ! meter.isClipping(); });
    EXPECT_FALSE (meter.isClipping());
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (button.getDescription(), "Mic 1 clipping indicator off");
    EXPECT_EQ (resets, 2);

    meter.setClipState (2);
    // A plain press in the middle of the meter, away from the indicator, clears clipping too.
    meter.mouseDown (mouseEventAt (meter, { 15.0f, 100.0f }));
    EXPECT_FALSE (meter.isClipping());
}

TEST_F (CombinedMeter, LayoutAndPaint)
{
    // Widths leave 4 pixels on both sides: 30 - 8 = 22. From top to bottom the indicator ends at
    // 17, the bar runs from 25 to 172, and the label takes the last 28 rows up to 200.
    EXPECT_EQ (meter.getClipArea(), juce::Rectangle<int> (4, 8, 22, 9));
    EXPECT_EQ (meter.getClipButton().getBounds(), meter.getClipArea());
    EXPECT_EQ (meter.getMeter().getBounds(), juce::Rectangle<int> (4, 25, 22, 147));
    EXPECT_EQ (meter.getLevelLabel().getBounds(), juce::Rectangle<int> (0, 172, 30, 28));
    EXPECT_TRUE (meter.isOpaque());

    meter.setClipState (2);
    meter.createComponentSnapshot (meter.getLocalBounds());
    const auto* paint = look->last ("drawCombinedMeterClipIndicator");
    ASSERT_NE (paint, nullptr);
    EXPECT_EQ (paint->area, meter.getClipArea());
    EXPECT_TRUE (paint->flag);

    // Short meters keep their parts inside.
    meter.setSize (30, 20);
    // At 20 pixels the height is less than the label's usual 28. The label shrinks to the whole
    // height, the bar gets nothing, and the indicator moves up to 5 so that it ends at 14.
    EXPECT_EQ (meter.getClipArea(), juce::Rectangle<int> (4, 5, 22, 9));
    EXPECT_EQ (meter.getLevelLabel().getBounds(), juce::Rectangle<int> (0, 0, 30, 20));
    EXPECT_TRUE (meter.getMeter().getBounds().isEmpty());

    // Transparency has to reach the inner bar as well, because an opaque child would still cover
    // what lies behind.
    meter.setSeeThrough (true);
    EXPECT_FALSE (meter.isOpaque());
    EXPECT_FALSE (meter.getMeter().isOpaque());
}

// ---------------------------------------------------------------------------------------

TEST_F (MeterFixture, AGroupSharesItsWidthAndForwardsOnlyChannelsItHas)
{
    int resets = 0;
    MeterGroupComponent group (3, [&] { ++resets; }, { "L", "R", "C" });
    EXPECT_EQ (group.getName(), "Multi Channel Meters Component");
    group.setSize (100, 200);

    EXPECT_EQ (group.getBackgroundArea(), juce::Rectangle<int> (0, 3, 100, 193));
    for (int i = 0; i < 3; ++i)
    {
        // The meters are 31 pixels wide and start at 3, 34 and 65. The last ends at 96, and the
        // pixels left over stay empty at the right.
        EXPECT_EQ (group.getMeter (i)->getBounds(), juce::Rectangle<int> (3 + 31 * i, 3, 31, 193)) << i;
        EXPECT_TRUE (group.getMeter (i)->getLevelLabel().isVisible());
    }
    EXPECT_EQ (group.getMeter (2)->getChannelName(), "C");

    group.setClipState (1, 2);
    EXPECT_TRUE (group.getMeter (1)->isClipping());
    // The level goes to the child meter at once, but its label follows at that meter's own timer
    // callback.
    group.setLevel (0, -20.4f);
    group.getMeter (0)->timerCallback();
    EXPECT_EQ (group.getMeter (0)->getLevelLabel().getText(), "-20");
    group.getMeter (2)->mouseDown (mouseEventAt (*group.getMeter (2), {}, juce::ModifierKeys::altModifier));
    EXPECT_EQ (resets, 1) << "every meter calls the group's reset";

    // Indexes just past the last channel and below the first must be dropped. There is nothing to
    // compare afterwards; the test passes by getting through.
    group.setLevel (3, 0.0f);
    group.setClipState (-1, 2);

    group.createComponentSnapshot (group.getLocalBounds());
    ASSERT_NE (look->last ("drawMeterGroupBackground"), nullptr);
    EXPECT_EQ (look->last ("drawMeterGroupBackground")->area, group.getBackgroundArea());
}

TEST_F (MeterFixture, AnEmptyGroupIsSafe)
{
    // With no channels there is no meter to share the width or to receive a level, yet sizing,
    // setting and painting must all work, and the background keeps the area it has in a filled
    // group.
    MeterGroupComponent group (0);
    group.setSize (100, 200);
    group.setLevel (0, -10.0f);
    group.setClipState (0, 2);
    EXPECT_EQ (group.getNumChannels(), 0);
    EXPECT_EQ (group.getBackgroundArea(), juce::Rectangle<int> (0, 3, 100, 193));
    group.createComponentSnapshot (group.getLocalBounds());
}

// ---------------------------------------------------------------------------------------

TEST_F (MeterFixture, TheHistoryKeepsOneEntryPerStepNewestFirstAndHalfItsWidthOfThem)
{
    // The ramp colours are set on the look before the meter exists, so the colours checked below
    // can be traced to it.
    look->setColour (CustomColourIds::meterGreenColourId, juce::Colours::green);
    look->setColour (CustomColourIds::meterYellowColourId, juce::Colours::yellow);
    look->setColour (CustomColourIds::meterRedColourId, juce::Colours::red);
    HistoryMeter history;
    // Before it has a size the meter keeps up to 30 entries. Afterwards the limit is half the
    // width, so 20 pixels give 10.
    EXPECT_EQ (history.getEntryLimit(), 30);
    history.setSize (20, 40);
    EXPECT_EQ (history.getEntryLimit(), 10);

    history.addLevel (-40.0f);
    history.addLevel (-33.0f);
    history.timerCallback();
    ASSERT_EQ (history.getHistory().size(), 1u);
    // Entries hold the maximum of the step as a share of the scale: -33 beats -40, and (-33 + 66)
    // / 66 = 0.5.
    EXPECT_FLOAT_EQ (history.getHistory()[0].level, 0.5f);

    history.addLevel (6.6f);
    history.timerCallback();
    // (6.6 + 66) / 66 = 1.1. The value may pass 1, but its colour stays at the red end of the
    // ramp.
    EXPECT_FLOAT_EQ (history.getHistory()[0].level, 1.1f) << "not clamped";
    EXPECT_EQ (history.getHistory()[0].colour, juce::Colours::red);

    // Written backwards from the share wanted: 0.7 of the scale, where the ramp is yellow. The
    // limits below leave room for rounding between colour stops.
    history.addLevel (-66.0f + 0.7f * 66.0f);
    history.timerCallback();
    const auto yellowish = history.getHistory()[0].colour;
    EXPECT_GE (yellowish.getRed(), 250);
    EXPECT_GE (yellowish.getGreen(), 250);
    EXPECT_LE (yellowish.getBlue(), 2) << "the ramp's colours come from the look";
    history.addLevel (-66.0f);
    history.timerCallback();
    EXPECT_EQ (history.getHistory()[0].colour, juce::Colours::green);

    history.timerCallback();
    // With no level added, the step's maximum is -128, and (-128 + 66) / 66 = -62 / 66. A share
    // can therefore be negative as well.
    EXPECT_FLOAT_EQ (history.getHistory()[0].level, -62.0f / 66.0f) << "each step starts from -128 dB";

    // Five steps came before, so these twelve would make 17 entries. The oldest are dropped to
    // stay at the limit of 10.
    for (int i = 0; i < 12; ++i)
        history.timerCallback();
    EXPECT_EQ (history.getHistory().size(), 10u);

    history.createComponentSnapshot (history.getLocalBounds());
    ASSERT_NE (look->last ("drawHistoryMeter"), nullptr);
    EXPECT_EQ (look->last ("drawHistoryMeter")->value, 10.0f);
}
