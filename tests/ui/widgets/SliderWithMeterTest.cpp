// ModernSliderWithMeter: value display and meter display, the mouse, keys, the wheel and
// screen readers, the meter's fall, what it repaints and draws anew, and the meter callback's
// lifetime.

#include "tests/support/MouseEvents.h"
#include "tests/support/ScopedOnDesktop.h"
#include "tests/support/RecordingLookAndFeel.h"
#include "tests/support/RepaintCounter.h"
#include "tests/support/ScopedDefaultLook.h"
#include "ui/widgets/ModernSliderWithMeter.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace
{
// Builds a 60 by 60 widget that is on no window and records what it reports to its owner. The
// tests move time on by calling a timer callback or meterStep themselves, so each one picks the
// exact moment at which a display ends or a level falls.
struct SliderWithMeter : ::testing::Test
{
    SliderWithMeter()
    {
        // The meter timer is one shared instance that outlives each test, so its state is set
        // afresh here before a widget can register with it.
        MeterTimer::getInstance()->setActive (false);
        widget.setSize (60, 60);
        widget.onValueDisplayChanged = [this] (bool on) { displayChanges.push_back (on); };
        widget.onValueChange = [this] { ++valueChanges; };
    }

    /** Ends the value display as its timer does. */
    void endDisplay() { widget.timerCallback(); }

    // Declared before the widget and therefore destroyed after it: the look must outlive the
    // component drawn with it, and the widget's two callbacks write to the fields below through
    // this.
    ScopedDefaultLook<RecordingLookAndFeel> look;
    std::vector<bool> displayChanges;
    int valueChanges = 0;
    // Style 1 goes with the value display; until a first value is set the slider carries the meter
    // style, 7.
    ModernSliderWithMeter widget { "gain", 1, false };
};
} // namespace

TEST_F (SliderWithMeter, ASetValueShowsTheValueUntilTheDisplayTimeRunsOut)
{
    auto& slider = widget.getSlider();
    EXPECT_EQ (slider.getName(), "gain_slider");
    EXPECT_EQ (slider.getStyle(), 7);
    EXPECT_FALSE (widget.hasMeterCallback()) << "no meter until the first value";

    widget.setValue (0.25);
    EXPECT_TRUE (widget.isValueDisplayActive());
    EXPECT_EQ (slider.getStyle(), 1);
    EXPECT_EQ (slider.getValue(), 0.25);
    EXPECT_EQ (widget.getTimerInterval(), 2000);
    EXPECT_EQ (displayChanges, std::vector<bool> { true });
    EXPECT_EQ (valueChanges, 0) << "a value set by the owner is not echoed";

    widget.setValue (0.5);
    EXPECT_EQ (displayChanges, std::vector<bool> { true }) << "a later change only extends the display";

    endDisplay();
    EXPECT_FALSE (widget.isValueDisplayActive());
    EXPECT_FALSE (widget.isTimerRunning());
    EXPECT_EQ (slider.getStyle(), 7);
    EXPECT_EQ (displayChanges, (std::vector<bool> { true, false }));
    // Registration follows the display: ending the value display adds the one callback, and the
    // next setValue takes it off again. The count on the shared timer confirms both from the other
    // side.
    EXPECT_TRUE (widget.hasMeterCallback());
    EXPECT_EQ (MeterTimer::getInstance()->getNumCallbacks(), 1);

    widget.setValue (0.75);
    EXPECT_FALSE (widget.hasMeterCallback()) << "the meter stops while the value shows";
    EXPECT_EQ (MeterTimer::getInstance()->getNumCallbacks(), 0);
}

TEST_F (SliderWithMeter, ThePainterDrawsTheMeterOnlyDuringTheMeterDisplay)
{
    widget.setValue (0.5);
    look->clear();
    widget.createComponentSnapshot (widget.getLocalBounds());
    EXPECT_EQ (look->count ("drawSliderMeter"), 0);

    endDisplay();
    widget.setMeterLevel (-20.0f);
    // Steps the widget through the callback that endDisplay registered, a path that tests calling
    // meterStep directly do not cover.
    MeterTimer::getInstance()->timerCallback();
    widget.createComponentSnapshot (widget.getLocalBounds());
    const auto* call = look->last ("drawSliderMeter");
    ASSERT_NE (call, nullptr);
    // -20 is a whole number of half decibels, so quantising leaves it as it is and the exact
    // comparison holds.
    EXPECT_EQ (call->value, -20.0f);
    EXPECT_EQ (call->area, widget.getRotaryArea());
    // The painter is handed the inner slider, not the widget around it.
    EXPECT_EQ (call->component, &widget.getSlider());
}

TEST_F (SliderWithMeter, TheShownLevelRisesAtOnceFallsByTheDecayAndMovesInHalfDecibels)
{
    widget.setValue (0.5);
    endDisplay();
    widget.setMeterLevel (-10.3f);
    widget.meterStep();
    // -10.3 is 20.6 half-decibel steps below zero; dropping the fraction leaves 20 steps, or
    // -10.0, where rounding to the nearest step would give -10.5.
    EXPECT_EQ (widget.getShownMeterLevel(), -10.0f) << "quantised toward zero";

    widget.setMeterLevel (-128.0f);
    widget.meterStep();
    // The input fell to -128, yet one step takes the shown level down by just 2 dB, from -10.0 to
    // -12.0.
    EXPECT_EQ (widget.getShownMeterLevel(), -12.0f);

    // A decay below half a decibel would never leave its half-decibel step.
    widget.setMeterDecay (0.2f);
    widget.meterStep();
    // -12.0 less 0.2 is -12.2, which quantised toward zero would be -12.0 again. The expected
    // -12.5 shows that a falling step covers at least half a decibel.
    EXPECT_EQ (widget.getShownMeterLevel(), -12.5f);
    widget.meterStep();
    EXPECT_EQ (widget.getShownMeterLevel(), -13.0f);

    widget.setMeterDecay (40.0f);
    for (int i = 0; i < 5; ++i)
        widget.meterStep();
    // From -13 the steps give -53, -93 and then -133, which is held at the input's -128; the last
    // two steps check that the level stays there.
    EXPECT_EQ (widget.getShownMeterLevel(), -128.0f);
}

TEST_F (SliderWithMeter, APressHoldsTheDisplayAndDragsReachTheOwner)
{
    auto& slider = widget.getSlider();
    widget.setValue (0.5);
    endDisplay();

    // Mouse events go to the inner slider, as they would on screen, and the widget has to notice
    // them there.
    slider.mouseDown (mouseEventAtCentre (slider));
    EXPECT_TRUE (widget.isValueDisplayActive());
    endDisplay();
    EXPECT_TRUE (widget.isValueDisplayActive()) << "held while pressed";

    // Stands in for a drag. The synchronous notification runs the listeners before setValue
    // returns, so the owner's count can be checked on the next lines.
    slider.setValue (0.8, juce::sendNotificationSync);
    EXPECT_EQ (widget.getValue(), 0.8);
    EXPECT_EQ (valueChanges, 1);

    slider.mouseUp (mouseEventAtCentre (slider));
    endDisplay();
    EXPECT_FALSE (widget.isValueDisplayActive());

    // The same call as the drag above, but now the meter shows: the widget keeps 0.8 and the owner
    // hears nothing.
    slider.setValue (0.1, juce::sendNotificationSync);
    EXPECT_EQ (valueChanges, 1) << "changes outside the value display are not the user's";
    EXPECT_EQ (widget.getValue(), 0.8);
}

TEST_F (SliderWithMeter, ValueStyleNineIgnoresPressesAndChanges)
{
    // The last argument is true here as in the hover test below, where mouseEnter does open the
    // value display, so it is style 9 that makes the difference.
    ModernSliderWithMeter passive ("passive", 9, true);
    passive.setSize (60, 60);
    int changes = 0;
    passive.onValueChange = [&] { ++changes; };
    auto& slider = passive.getSlider();

    slider.mouseDown (mouseEventAtCentre (slider));
    slider.mouseEnter (mouseEventAtCentre (slider));
    EXPECT_FALSE (passive.isValueDisplayActive());

    passive.setValue (0.5);
    slider.setValue (0.9, juce::sendNotificationSync);
    EXPECT_EQ (changes, 0);
    // The owner's 0.5 is taken while the slider's own 0.9 is refused.
    EXPECT_EQ (passive.getValue(), 0.5);
}

TEST (SliderWithMeterHover, HoveringHoldsTheValueDisplayInAWindow)
{
    ScopedDefaultLook<RecordingLookAndFeel> look;
    MeterTimer::getInstance()->setActive (false);
    ModernSliderWithMeter widget ("pan", 0, true);
    widget.setSize (60, 60);
    // Declared after the widget, so it is destroyed first, while the widget still exists.
    ScopedOnDesktop window (widget);
    auto& slider = widget.getSlider();

    slider.mouseEnter (mouseEventAtCentre (slider));
    EXPECT_TRUE (widget.isValueDisplayActive());
    // Several expiries in a row, since a hold that lasted for just one timer callback would pass a
    // single check.
    for (int i = 0; i < 5; ++i)
        widget.timerCallback();
    EXPECT_TRUE (widget.isValueDisplayActive()) << "held as long as the pointer is over it";
    EXPECT_TRUE (widget.isTimerRunning());

    slider.mouseExit (mouseEventAtCentre (slider));
    widget.timerCallback();
    EXPECT_FALSE (widget.isValueDisplayActive());
}

TEST (SliderWithMeterLifetime, TheMeterCallbackNeverOutlivesTheWidget)
{
    ScopedDefaultLook<RecordingLookAndFeel> look;
    auto& timer = *MeterTimer::getInstance();
    timer.setActive (false);
    {
        ModernSliderWithMeter widget ("gain", 1);
        widget.setValue (0.1);
        // Ending the value display is what registers the meter callback; without it there would be
        // nothing for the destructor to remove.
        widget.timerCallback();
        EXPECT_EQ (timer.getNumCallbacks(), 1);
    }
    EXPECT_EQ (timer.getNumCallbacks(), 0);
    // Were the callback still registered, this step would call into the destroyed widget.
    timer.timerCallback();
}

TEST_F (SliderWithMeter, StylesRangeAndEnablementPassToTheSlider)
{
    auto& slider = widget.getSlider();
    // The setters return whether anything changed: the widget was built with style 1, so setting 1
    // again gives false.
    EXPECT_FALSE (widget.setStyle (1));
    EXPECT_TRUE (widget.setStyle (2));
    EXPECT_EQ (slider.getStyle(), 7) << "the value style shows only with the value";
    widget.setValue (0.3);
    EXPECT_EQ (slider.getStyle(), 2);
    // While the value shows, a new value style reaches the slider at once; the meter style set
    // below waits until the display ends.
    EXPECT_TRUE (widget.setStyle (0));
    EXPECT_EQ (slider.getStyle(), 0);

    EXPECT_FALSE (widget.setMeterStyle (7));
    EXPECT_TRUE (widget.setMeterStyle (5));
    endDisplay();
    EXPECT_EQ (slider.getStyle(), 5);

    widget.setRange (-6.0, 6.0, 0.5);
    EXPECT_EQ (slider.getMinimum(), -6.0);
    EXPECT_EQ (slider.getInterval(), 0.5);
    widget.setSkewFactor (3.0);
    EXPECT_EQ (slider.getSkewFactor(), 3.0);
    widget.setSliderColour (juce::Slider::rotarySliderFillColourId, juce::Colours::red);
    EXPECT_EQ (slider.getFillColour(), juce::Colours::red);

    widget.setEnabled (false);
    EXPECT_FALSE (slider.isEnabled());
    widget.setEnabled (true);
    EXPECT_TRUE (slider.isEnabled());
    EXPECT_EQ (slider.getBounds(), widget.getLocalBounds());
}

TEST_F (SliderWithMeter, KeysTheWheelAndScreenReadersMoveNothingWhileTheMeterShows)
{
    // A component has an accessibility handler only while it is in a window, so the screen-reader
    // case needs the widget on the desktop.
    ScopedOnDesktop onDesktop (widget);
    auto& slider = widget.getSlider();
    // The interval of 1 is what an arrow key moves by, which takes the knob from 5 to 6 at the end
    // of the test.
    widget.setRange (0.0, 10.0, 1.0);
    widget.setValue (5.0);
    endDisplay();

    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.5f;
    auto* handler = slider.getAccessibilityHandler();
    ASSERT_NE (handler, nullptr);
    ASSERT_NE (handler->getValueInterface(), nullptr);

    const std::pair<const char*, std::function<void()>> changes[] = {
        { "up key", [&] { slider.keyPressed (juce::KeyPress (juce::KeyPress::upKey)); } },
        { "wheel", [&] { slider.mouseWheelMove (mouseEventAtCentre (slider), wheel); } },
        { "screen reader", [&] { handler->getValueInterface()->setValue (8.0); } },
    };
    for (auto& [what, change] : changes)
    {
        SCOPED_TRACE (what);
        change();
        EXPECT_EQ (slider.getValue(), 5.0) << "the knob does not move";
        EXPECT_EQ (widget.getValue(), 5.0);
        EXPECT_EQ (valueChanges, 0);
        EXPECT_FALSE (widget.isValueDisplayActive());
    }

    // While the value shows, a key moves the knob and reaches the owner.
    slider.mouseDown (mouseEventAtCentre (slider));
    // Releasing does not end the value display by itself; that takes a timer callback, so the key
    // press below still falls within it.
    slider.mouseUp (mouseEventAtCentre (slider));
    slider.keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    EXPECT_EQ (slider.getValue(), 6.0);
    EXPECT_EQ (widget.getValue(), 6.0);
    EXPECT_EQ (valueChanges, 1);
}

TEST_F (SliderWithMeter, AHeldLevelRepaintsNothingAndTheKnobUnderTheMeterIsDrawnOnce)
{
    auto& slider = widget.getSlider();
    widget.setValue (0.5);
    endDisplay();
    widget.setMeterLevel (-20.0f);
    // Brings the shown level to -20 before counting starts, so that the ten steps below have
    // nothing left to change.
    widget.meterStep();

    auto& repaints = RepaintCounter::attach (slider);
    for (int i = 0; i < 10; ++i)
        widget.meterStep();
    EXPECT_EQ (repaints.requests(), 0) << "a level held still shows nothing new";
    widget.setMeterLevel (-10.0f);
    widget.meterStep();
    EXPECT_EQ (repaints.requests(), 1);
    // Takes the counter off before the painting checks. A component owns its cached image, so
    // repaints must not be used after this line.
    slider.setCachedComponentImage (nullptr);

    // While the meter shows, the knob under it is drawn once; the meter on every paint.
    const auto paint = [this] { widget.createComponentSnapshot (widget.getLocalBounds()); };
    look->clear();
    for (int i = 0; i < 3; ++i)
        paint();
    EXPECT_EQ (look->count ("drawRotarySlider"), 1);
    EXPECT_EQ (look->count ("drawSliderMeter"), 3);

    // Drawn again at another size, in another colour, disabled, and in another look.
    const std::pair<const char*, std::function<void()>> changes[] = {
        { "size", [this] { widget.setSize (80, 80); } },
        { "colour", [this] { widget.setSliderColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::red); } },
        { "enablement", [this] { widget.setEnabled (false); } },
    };
    // Each change is followed by two paints and must cause exactly one drawing: none would mean a
    // stale knob, two would mean that it is no longer kept between paints. The changes add up, so
    // the widget stays at 80 by 80, recoloured and disabled.
    for (auto& [what, change] : changes)
    {
        SCOPED_TRACE (what);
        look->clear();
        change();
        paint();
        paint();
        EXPECT_EQ (look->count ("drawRotarySlider"), 1);
    }

    RecordingLookAndFeel other;
    widget.setLookAndFeel (&other);
    paint();
    EXPECT_EQ (other.count ("drawRotarySlider"), 1);
    const auto* call = other.last ("drawRotarySlider");
    ASSERT_NE (call, nullptr);
    EXPECT_EQ (call->area, widget.getRotaryArea());
    // The widget belongs to the fixture and outlives this local look, so it has to let go of it
    // before the test ends.
    widget.setLookAndFeel (nullptr);

    // While the value shows, the knob moves: it is drawn on every paint.
    look->clear();
    widget.setValue (0.7);
    paint();
    paint();
    EXPECT_EQ (look->count ("drawRotarySlider"), 2);
}
