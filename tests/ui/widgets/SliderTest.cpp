// ModernSlider: styles, value text, enable fade, mouse hooks and painting; CustomScaledFader:
// point table, Alt+digit keys and its track image.

#include "tests/support/MouseEvents.h"
#include "tests/support/RecordingLookAndFeel.h"
#include "tests/support/ScopedDefaultLook.h"
#include "ui/look/CustomColourIds.h"
#include "ui/look/PainterProperties.h"
#include "ui/widgets/CustomScaledFader.h"
#include "ui/widgets/ModernSlider.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace
{
struct SliderFixture : ::testing::Test
{
    // As a base member it exists before the sliders of a test and is destroyed after them.
    ScopedDefaultLook<RecordingLookAndFeel> look;
};
} // namespace

TEST_F (SliderFixture, TheStyleNumberPicksRangeSkewAndLook)
{
    // Supplies the framework's default range. The linear styles in the table are compared with it,
    // which shows that they leave the range alone.
    const juce::Slider plain;
    const struct
    {
        // Styles 0, 7 and 8 share one set of values. Styles 1 to 3 have ranges of their own and do
        // not snap to the mouse.
        int style;
        juce::Slider::SliderStyle sliderStyle;
        double min, max, interval, skew;
        bool snaps;
    } cases[] = {
        { 0, juce::Slider::RotaryVerticalDrag, 0.0, 1.0, 0.0, 1.0, true },
        { 1, juce::Slider::RotaryVerticalDrag, -128.0, 0.0, 0.5, 4.0, false },
        { 2, juce::Slider::RotaryVerticalDrag, -6.0, 6.0, 0.0, 1.0, false },
        { 3, juce::Slider::RotaryVerticalDrag, -128.0, 0.0, 0.0, 2.0, false },
        { 7, juce::Slider::RotaryVerticalDrag, 0.0, 1.0, 0.0, 1.0, true },
        { 8, juce::Slider::RotaryVerticalDrag, 0.0, 1.0, 0.0, 1.0, true },
        { 9, juce::Slider::LinearVertical, plain.getMinimum(), plain.getMaximum(), plain.getInterval(), 1.0, true },
        { 12, juce::Slider::LinearVertical, plain.getMinimum(), plain.getMaximum(), plain.getInterval(), 1.0, true },
    };

    for (auto& c : cases)
    {
        ModernSlider s ("gain", c.style);
        SCOPED_TRACE (c.style);
        EXPECT_EQ (s.getName(), "gain");
        EXPECT_EQ (s.getDescription(), "gain");
        EXPECT_EQ (s.getSliderStyle(), c.sliderStyle);
        EXPECT_EQ (s.getMinimum(), c.min);
        EXPECT_EQ (s.getMaximum(), c.max);
        EXPECT_EQ (s.getInterval(), c.interval);
        EXPECT_EQ (s.getSkewFactor(), c.skew);
        EXPECT_FALSE (s.isSymmetricSkew());
        EXPECT_EQ (s.getSliderSnapsToMousePosition(), c.snaps);
        EXPECT_EQ (s.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (s.getStyle(), c.style);
        EXPECT_TRUE (s.getWantsKeyboardFocus());
    }

    // Style 1 steps in half decibels.
    ModernSlider level ("level", 1);
    level.setValue (-10.3);
    // Steps are counted from -128, so the neighbours are -10.5 and -10.0, and -10.3 is nearer to
    // the first.
    EXPECT_EQ (level.getValue(), -10.5);

    // The plain knob's own colours and drawing properties.
    ModernSlider knob ("knob", 3);
    EXPECT_EQ (knob.findColour (CustomColourIds::knobSegmentRingColourId), juce::Colour (0xffbfc0c2));
    EXPECT_EQ (knob.findColour (juce::Slider::thumbColourId), juce::Colour (0xffe5e6ea));
    EXPECT_EQ (knob.findColour (juce::Slider::trackColourId), juce::Colour (0xffc5c6ca));
    EXPECT_EQ (knob.findColour (CustomColourIds::shadowColourId), juce::Colour (0x2f000000));
    const auto p = PainterProperties::read (knob);
    EXPECT_EQ (p.scaleFromEdgeValue, 0.02);
    EXPECT_TRUE (p.halfSegValue);
    EXPECT_EQ (p.chamferValue, 8.0);
    EXPECT_EQ (p.shadowValue, 0.0);
    EXPECT_EQ (p.ptrValue, 0.6);

    // A slider built with style 0 starts at 0, but one switched to it keeps the range of its first
    // style.
    knob.setStyle (0);
    EXPECT_EQ (knob.getStyle(), 0);
    EXPECT_EQ (knob.getMinimum(), -128.0) << "a new style changes only the look";
}

TEST_F (SliderFixture, ValuesShowRoundedDownToHundredths)
{
    ModernSlider s ("s", 2);
    s.setRange (-10.0, 10.0, 0.01);
    // Rounding goes toward minus infinity, not toward zero: -3.456 becomes -3.46 and -0.001
    // becomes -0.01. The 0.29 case guards against binary fractions, since 0.29 * 100 is slightly
    // below 29 and a bare floor would show 0.28.
    const struct { double value; const char* text; } cases[] = {
        { -3.456, "-3.46" }, { 1.239, "1.23" }, { 0.29, "0.29" }, { 0.0, "0.00" }, { 2.5, "2.50" }, { -0.001, "-0.01" },
    };
    for (auto c : cases)
        EXPECT_EQ (s.getTextFromValue (c.value), c.text) << c.value;

    // The result is a whole number times the float 0.01f, so it has to be compared with that
    // product and not with 0.29.
    EXPECT_EQ (ModernSlider::roundDownToHundredths (0.29), 29 * (double) 0.01f);
}

// Three distinct colours tell the sources apart: the fill and the background start at their own
// colours and both end at the outline's. Enabling runs the same fade backwards.
TEST_F (SliderFixture, DisablingFadesTheColoursToTheOutlineInAboutTenTicks)
{
    ModernSlider s ("s", 1);
    s.setColour (juce::Slider::rotarySliderFillColourId, juce::Colours::red);
    s.setColour (juce::Slider::rotarySliderOutlineColourId, juce::Colours::blue);
    s.setColour (juce::Slider::backgroundColourId, juce::Colours::green);
    EXPECT_EQ (s.getFillColour(), juce::Colours::red);
    EXPECT_EQ (s.getBackgroundColour(), juce::Colours::green);

    s.setEnabled (false);
    EXPECT_TRUE (s.isTimerRunning());
    // Integer division makes this 33 milliseconds.
    EXPECT_EQ (s.getTimerInterval(), 1000 / 30);

    int ticks = 0;
    // The limit of 100 ends the loop if the fade never stops its timer; the range check below then
    // fails.
    while (s.isTimerRunning() && ticks < 100)
    {
        s.timerCallback();
        ++ticks;
    }
    EXPECT_GE (ticks, 10);
    EXPECT_LE (ticks, 12);
    // The end colour must match exactly, so the last step has to land on the target and not just
    // near it.
    EXPECT_EQ (s.getFillColour(), juce::Colours::blue);
    EXPECT_EQ (s.getBackgroundColour(), juce::Colours::blue);

    s.setEnabled (true);
    s.timerCallback();
    EXPECT_NE (s.getFillColour(), juce::Colours::blue);
    // Starts at 1 to include the tick already made above.
    for (ticks = 1; s.isTimerRunning() && ticks < 100; ++ticks)
        s.timerCallback();
    EXPECT_LE (ticks, 12);
    EXPECT_EQ (s.getFillColour(), juce::Colours::red);
}

TEST_F (SliderFixture, HooksRunBeforeTheFrameworkAndThePaintFunctionReplacesItsPainting)
{
    ModernSlider s ("s", 1);
    s.setSize (60, 60);
    std::vector<juce::String> order;
    s.onMouseDown = [&] (const juce::MouseEvent&) { order.push_back ("hook down"); };
    // The slider calls onDragStart from its own mouseDown and onDragEnd from its mouseUp, so these
    // two mark when the framework's part runs.
    s.onDragStart = [&] { order.push_back ("framework drag start"); };
    s.onMouseUp = [&] (const juce::MouseEvent&) { order.push_back ("hook up"); };
    s.onDragEnd = [&] { order.push_back ("framework drag end"); };
    int entered = 0, left = 0;
    s.onMouseEnter = [&] (const juce::MouseEvent&) { ++entered; };
    s.onMouseExit = [&] (const juce::MouseEvent&) { ++left; };

    s.mouseDown (mouseEventAtCentre (s));
    s.mouseUp (mouseEventAtCentre (s));
    s.mouseEnter (mouseEventAtCentre (s));
    s.mouseExit (mouseEventAtCentre (s));
    EXPECT_EQ (order, (std::vector<juce::String> { "hook down", "framework drag start", "hook up", "framework drag end" }));
    EXPECT_EQ (entered, 1);
    EXPECT_EQ (left, 1);

    s.paintFunction = [] (juce::Graphics& g) { g.fillAll (juce::Colours::red); };
    const auto image = s.createComponentSnapshot (s.getLocalBounds());
    EXPECT_EQ (image.getPixelAt (30, 30), juce::Colours::red);
    // A pixel near the corner, which a rotary knob would leave unpainted, shows that the function
    // covers the whole area.
    EXPECT_EQ (image.getPixelAt (1, 1), juce::Colours::red);
}

// ---------------------------------------------------------------------------------------

namespace
{
// Gives 0, 1, 2 and so on up to n - 1, so a point's value equals its index and both directions can
// be checked with the same numbers.
std::vector<double> ramp (int n)
{
    std::vector<double> points;
    for (int i = 0; i < n; ++i)
        points.push_back (i);
    return points;
}
} // namespace

TEST_F (SliderFixture, TheFaderMapsTheTravelEvenlyOntoItsPoints)
{
    CustomScaledFader f ("fader");
    f.setRange (0.0, 67.0);
    f.setScalePoints (ramp (68));

    // With 68 points there are 67 gaps, so the index is proportion * 67, rounded. Halves go to the
    // even index: 1.5 and 2.5 both give 2. Proportions outside 0 to 1 stop at the end points.
    const struct { double proportion, value; } toValue[] = {
        { 0.5, 34.0 },              // 33.5 rounds to even
        { 0.0, 0.0 }, { 1.0, 67.0 },
        { 0.49, 33.0 }, { 1.5 / 67.0, 2.0 }, { 2.5 / 67.0, 2.0 }, { -1.0, 0.0 }, { 2.0, 67.0 },
    };
    for (auto c : toValue)
        EXPECT_EQ (f.proportionOfLengthToValue (c.proportion), c.value) << c.proportion;

    const struct { double value; int index; } toIndex[] = {
        { 10.4, 10 }, { 10.6, 11 }, { 10.5, 10 }, // a tie goes to the lower point
        { 10.0, 10 }, { -5.0, 0 }, { 100.0, 67 },
    };
    for (auto c : toIndex)
    {
        EXPECT_EQ (f.indexForValue (c.value), c.index) << c.value;
        // The thumb sits at the nearest point's index over 67 and not between points: 10.4 is
        // placed at 10 / 67.
        EXPECT_DOUBLE_EQ (f.valueToProportionOfLength (c.value), c.index / 67.0) << c.value;
    }

    // Uneven tables: the nearer point.
    f.setScalePoints ({ -60.0, -20.0, -6.0, 0.0 });
    // The midpoint of -60 and -20 is -40, a tie that goes to the lower point, while one unit to
    // either side decides it clearly.
    EXPECT_EQ (f.indexForValue (-41.0), 0);
    EXPECT_EQ (f.indexForValue (-39.0), 1);
    EXPECT_EQ (f.indexForValue (-40.0), 0);
    // The position comes from the index, not from the value: -6 is point 2 of 3 gaps, so it lies
    // at two thirds of the travel.
    EXPECT_DOUBLE_EQ (f.valueToProportionOfLength (-6.0), 2.0 / 3.0);
}

TEST_F (SliderFixture, EmptyAndOnePointTablesAreSafe)
{
    CustomScaledFader f ("fader");
    // Without points there is nothing to look up, so both directions return 0.
    EXPECT_EQ (f.proportionOfLengthToValue (0.7), 0.0);
    EXPECT_EQ (f.valueToProportionOfLength (5.0), 0.0);
    f.setScalePoints ({});

    f.setScalePoints ({ -12.0 });
    // A single point leaves zero gaps, and dividing by that must be avoided. The travel gives the
    // one value everywhere, and the value maps to position 0.
    EXPECT_EQ (f.proportionOfLengthToValue (0.7), -12.0);
    EXPECT_EQ (f.proportionOfLengthToValue (0.0), -12.0);
    EXPECT_EQ (f.valueToProportionOfLength (5.0), 0.0);

    const auto& same = f.getScalePoints();
    // Hands the fader its own table back. The points must survive, even if the argument refers to
    // the stored vector.
    f.setScalePoints (same);
    EXPECT_EQ (f.getScalePoints(), std::vector<double> { -12.0 });
}

TEST_F (SliderFixture, AltDigitsJumpToFixedPositionsAndOtherKeysPassOn)
{
    CustomScaledFader f ("fader");
    f.setRange (-60.0, 6.0);
    // Alt with 1 to 8 picks the point at digit - 1, so 5 picks index 4, which is -12.5. Alt with 0
    // picks the last point, 6.
    f.setScalePoints ({ -60.0, -40.0, -30.0, -20.0, -12.5, -10.0, -6.0, -3.0, 0.0, 3.0, 6.0 });
    // Differs from every point, so the check for 9 cannot pass by hitting the table; index 8 would
    // give 0.
    f.setDoubleClickReturnValue (true, -7.0);

    const auto alt = juce::ModifierKeys::altModifier;
    const struct { juce::juce_wchar key; double value; } cases[] = {
        { '0', 6.0 }, { '1', -60.0 }, { '2', -40.0 }, { '5', -12.0 }, // -12.5 truncated toward zero
        { '8', -3.0 }, { '9', -7.0 },                                   // the double-click value, not a point
    };
    for (auto c : cases)
    {
        EXPECT_TRUE (f.keyPressed (juce::KeyPress (c.key, alt, c.key))) << (char) c.key;
        EXPECT_EQ (f.getValue(), c.value) << (char) c.key;
    }

    // Sets a known value first, so that a key wrongly acted upon would show as a change.
    f.setValue (0.0);
    // A digit without Alt, a letter with Alt and an arrow key are all left for others to handle.
    EXPECT_FALSE (f.keyPressed (juce::KeyPress ('5', {}, '5')));
    EXPECT_FALSE (f.keyPressed (juce::KeyPress ('a', alt, 'a')));
    EXPECT_FALSE (f.keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (f.getValue(), 0.0);
}

TEST_F (SliderFixture, TheTrackIsPaintedOncePerResizeIntoAnImageOfTheSliderArea)
{
    CustomScaledFader f ("fader");
    f.setScalePoints (ramp (10));
    EXPECT_EQ (f.getSliderStyle(), juce::Slider::LinearVertical);
    EXPECT_EQ (f.getTextBoxPosition(), juce::Slider::NoTextBox);

    f.setSize (60, 0);
    f.setSize (0, 100);
    EXPECT_EQ (look->count ("drawCustomScaledFader"), 0) << "no image of zero size";
    EXPECT_FALSE (f.getScaleImage().isValid());

    f.setSize (60, 300);
    ASSERT_EQ (look->count ("drawCustomScaledFader"), 1);
    const auto sliderArea = look->getSliderLayout (f).sliderBounds;
    // The image has the fader's full width but the height of the slider area from the look's
    // layout, not that of the component.
    EXPECT_EQ (look->last ("drawCustomScaledFader")->area, juce::Rectangle<int> (60, sliderArea.getHeight()));
    EXPECT_EQ (f.getScaleImage().getBounds(), juce::Rectangle<int> (60, sliderArea.getHeight()));
    EXPECT_EQ (f.getScaleImage().getFormat(), juce::Image::ARGB);

    // A repaint, a snapshot and a new value must all reuse the image; drawing the track again is
    // left to a resize.
    f.repaint();
    f.createComponentSnapshot (f.getLocalBounds());
    f.setValue (3.0);
    f.createComponentSnapshot (f.getLocalBounds());
    EXPECT_EQ (look->count ("drawCustomScaledFader"), 1) << "paints only blit the image";

    // Under a look without painters the fader draws no track of its own.
    juce::LookAndFeel_V3 plain;
    f.setLookAndFeel (&plain);
    // Changing the look drops the old image at once, and the resize that follows must not bring
    // one back.
    EXPECT_FALSE (f.getScaleImage().isValid());
    f.setSize (60, 280);
    EXPECT_FALSE (f.getScaleImage().isValid());
    // The plain look was declared after the fader and is destroyed first, so the fader has to let
    // go of it here.
    f.setLookAndFeel (nullptr);
    f.setSize (60, 300);
    // At least two, because both the return to the default look and the resize may draw the track.
    EXPECT_GE (look->count ("drawCustomScaledFader"), 2);
    EXPECT_TRUE (f.getScaleImage().isValid());
}
