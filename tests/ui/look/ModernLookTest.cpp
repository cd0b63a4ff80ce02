// The modern look: its geometry as pure functions, and the few pixels that matter on real
// widgets and framework controls.

#include "LookFixture.h"

#include "tests/support/MessageLoop.h"
#include "tests/support/ScopedOnDesktop.h"

#include "ui/look/CustomColourIds.h"
#include "ui/look/FaderScale.h"
#include "ui/look/QoroModernLookAndFeel.h"
#include "ui/widgets/HistoryMeter.h"
#include "ui/widgets/ModernCombinedMeterComponent.h"
#include "ui/widgets/ModernMeterComponent.h"

using namespace juce;
using looktest::sameColour;
using Modern = QoroModernLookAndFeel;

// Holds the modern look to exact sizes and a few telling pixels. Geometry tests call static
// functions or a local look, while tests on this fixture run with a fresh look as the default,
// which their widgets pick up. Some paint a whole widget through a snapshot; others call one
// drawing method on a clear image, so that alpha and colour come from that method alone. Keyboard
// focus is the one case that needs a real window and a running message loop.
class ModernLook : public looktest::DefaultLook<QoroModernLookAndFeel> {};

TEST (ModernGeometry, TextButtonFontIsFourTenthsOrThreeForTwoLinesAtLeastTen)
{
    struct Case
    {
        const char* text;
        int height;
        float expected;
    } cases[] = { { "OK", 50, 20.0f }, { "TWO\nLINES", 50, 15.0f }, { "OK", 20, 10.0f }, { "A\nB", 30, 10.0f }, { "OK", 0, 10.0f } };

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (Modern::textButtonFontHeight (c.text, c.height), c.expected) << c.text << " " << c.height;
}

TEST (ModernGeometry, ConnectorCollapsesOnLowButtons)
{
    // The connector gets the height less 20, so a button 20 high leaves nothing and the line and
    // radius go to 0 with it. At 90 the area is 70 and the line lies a quarter down, at 17.5. The
    // centre of 61 is cut to 30.
    const auto low = Modern::connectorGeometry (60, 20);
    EXPECT_FLOAT_EQ (low.areaHeight, 0.0f);
    EXPECT_FLOAT_EQ (low.lineY, 0.0f);
    EXPECT_FLOAT_EQ (low.radius, 0.0f);

    const auto tall = Modern::connectorGeometry (61, 90);
    EXPECT_FLOAT_EQ (tall.areaHeight, 70.0f);
    EXPECT_FLOAT_EQ (tall.lineY, 17.5f);
    EXPECT_FLOAT_EQ (tall.radius, 10.0f);
    EXPECT_FLOAT_EQ (tall.centreX, 30.0f);
}

TEST (ModernGeometry, StripButtonIsThirtySquareSeventyFiveDown)
{
    Modern look;
    // The flag makes no difference in this look. In the narrow case the button keeps its size and
    // sticks out to x = 40, past the area's right edge at 30.
    struct Case
    {
        Rectangle<int> area;
        Rectangle<int> expected;
    } cases[] = {
        { { 0, 0, 100, 400 }, { 35, 75, 30, 30 } },   // centred
        { { 10, 20, 30, 400 }, { 10, 95, 30, 30 } },  // exactly wide enough
        { { 10, 20, 20, 400 }, { 10, 95, 30, 30 } },  // too narrow: starts at the left edge
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (look.getChannelStripButtonArea (true, c.area), c.expected);
        EXPECT_EQ (look.getChannelStripButtonArea (false, c.area), c.expected);
    }
    EXPECT_NE (look.getChannelStripButtonDrawable(), nullptr);
}

TEST (ModernGeometry, KnobRings)
{
    // Style 3 has twelve divisions and styles 0 and 1 have ten. Tick marks stand at both ends of
    // the scale, so they number one more: 13 and 11. They also use a heavier stroke, come with
    // separators and reach the full 40, while segments stop at 34. Without ticks, separators
    // appear when halfSeg is set.
    struct Case
    {
        int style, ticks;
        bool halfSeg;
        int count;
        float stroke;
        bool separators;
    } cases[] = {
        { 3, 1, false, 13, 2.5f, true },   // tick marks, one more than the twelve divisions
        { 1, 1, false, 11, 1.8f, true },
        { 3, 0, false, 12, 1.0f, false },
        { 1, 0, true, 10, 1.0f, true },
        { 0, 0, false, 10, 1.0f, false },
    };

    for (const auto& c : cases)
    {
        const auto ring = Modern::ringFor (c.style, c.ticks, c.halfSeg, 40.0f);
        EXPECT_EQ (ring.count, c.count) << c.style << "/" << c.ticks;
        EXPECT_FLOAT_EQ (ring.strokeWidth, c.stroke);
        EXPECT_EQ (ring.separators, c.separators);
        EXPECT_FLOAT_EQ (ring.reach, c.ticks != 0 ? 40.0f : 34.0f);
    }

    // The radius stops at 0 instead of going negative, and the origin ends up in the middle of the
    // area, at (20 / 2, 50 / 2).
    const auto k = Modern::knobGeometry (0, 0, 20, 50);   // too narrow: radius 0 at the square's corner
    EXPECT_FLOAT_EQ (k.radius, 0.0f);
    EXPECT_FLOAT_EQ (k.left, 10.0f);
    EXPECT_FLOAT_EQ (k.top, 25.0f);
}

TEST (ModernGeometry, FaderCapAndScale)
{
    // A proportion of 1.0 is the top. The centre travels from 268 up to 34, a span of 234, so 0.5
    // gives 268 - 117 = 151.
    EXPECT_FLOAT_EQ (Modern::faderCapCentre (305, 1.0), 34.0f);
    EXPECT_FLOAT_EQ (Modern::faderCapCentre (305, 0.0), 268.0f);
    EXPECT_FLOAT_EQ (Modern::faderCapCentre (305, 0.5), 151.0f);

    auto shown = [] (int height)
    {
        StringArray texts;
        for (int i = 0; i < FaderScale::numLabels; ++i)
            if (FaderScale::isLabelShown (i, height))
                texts.add (FaderScale::labels()[i]);
        return texts;
    };
    StringArray six { "+6", "0", "-5", "15", "30" };
    six.add (FaderScale::infinity());
    EXPECT_EQ (shown (250), six);
    EXPECT_EQ (shown (251).size(), 10);

    EXPECT_EQ (Modern::scaleLabelY (300, 0), 33);
    EXPECT_EQ (Modern::scaleLabelY (300, 9), 267);
}

TEST_F (ModernLook, ScaleLabelsEndWithInfinity)
{
    EXPECT_EQ (look->getScaleLabels(), FaderScale::labels());
}

TEST_F (ModernLook, MeterAtLevelZeroIsCoveredAndLitBandsShowBelowTheLevel)
{
    ModernMeterComponent meter (ModernMeterComponent::vertical);
    meter.setBounds (0, 0, 8, 200);
    const auto cover = look->findColour (CustomColourIds::meterSegmentColourId);

    auto covered = looktest::snapshot (meter);
    // A step of 7 lands on odd and even rows alike, so the cover is tested on the stripes and on
    // the rows between them.
    for (int y = 0; y < 200; y += 7)
        ASSERT_TRUE (sameColour (covered.getPixelAt (3, y), cover)) << y;

    meter.setLevel (0.0f);
    meter.meterTimerTick();
    auto full = looktest::snapshot (meter);
    EXPECT_TRUE (sameColour (full.getPixelAt (3, 4), cover));    // covered above the level (rows 0-1 hold the peak)
    EXPECT_TRUE (sameColour (full.getPixelAt (3, 0), look->findColour (CustomColourIds::meterRedColourId), 8));   // the peak at the top
    EXPECT_TRUE (sameColour (full.getPixelAt (3, 198), cover));  // a stripe
    // Comparing channels is enough to recognise the green band and does not tie the test to an
    // exact shade.
    const auto bottom = full.getPixelAt (3, 199);                // green between the stripes
    EXPECT_GT (bottom.getGreen(), 150);
    EXPECT_GT (bottom.getGreen(), bottom.getRed());
}

TEST_F (ModernLook, ClipIndicatorColours)
{
    ModernCombinedMeterComponent meter;
    meter.setBounds (0, 0, 30, 200);
    const auto area = meter.getClipArea();
    // An empty area would make the centre point at a pixel that is not the indicator.
    ASSERT_FALSE (area.isEmpty());
    const auto centre = area.getCentre();

    EXPECT_TRUE (sameColour (looktest::snapshot (meter).getPixelAt (centre.x, centre.y),
                             look->findColour (CustomColourIds::meterSegmentColourId)));
    meter.setClipState (2);
    EXPECT_TRUE (sameColour (looktest::snapshot (meter).getPixelAt (centre.x, centre.y),
                             look->findColour (CustomColourIds::meterRedColourId)));
}

TEST_F (ModernLook, HistoryNewestEntryIsTheLastColumnInside)
{
    HistoryMeter meter;
    meter.setBounds (0, 0, 40, 20);
    meter.addLevel (0.0f);
    meter.timerCallback();
    auto image = looktest::snapshot (meter);
    const auto background = look->findColour (CustomColourIds::darkBackgroundColourId);

    // The check asks for a difference of more than 8 in some channel, so it does not depend on the
    // exact colour of the entry. The two columns before it have no entries yet.
    EXPECT_FALSE (sameColour (image.getPixelAt (39, 10), background, 8));
    EXPECT_TRUE (sameColour (image.getPixelAt (38, 10), background));
    EXPECT_TRUE (sameColour (image.getPixelAt (37, 10), background));
}

TEST_F (ModernLook, ProgressBarFillsItsShareAndNoFurther)
{
    double progressValue = 0.0;
    ProgressBar bar (progressValue);
    const auto fill = look->findColour (ProgressBar::foregroundColourId);

    // Progress is clamped to 0 and 1. At 2.0 the fill still reaches x = 100 but stops short of 102
    // in a bar 104 wide, and at -1.0 nothing is drawn at x = 50. A litX of -1 marks a case with no
    // filled pixel to look for.
    struct Case
    {
        double progress;
        int litX, darkX;
    } cases[] = { { 0.5, 40, 70 }, { 2.0, 100, 102 }, { -1.0, -1, 50 } };

    for (const auto& c : cases)
    {
        auto image = looktest::paintImage (104, 20, [&] (Graphics& g) { look->drawProgressBar (g, bar, 104, 20, c.progress, {}); });
        if (c.litX >= 0)
            EXPECT_TRUE (sameColour (image.getPixelAt (c.litX, 10), fill)) << c.progress;
        EXPECT_EQ (image.getPixelAt (c.darkX, 10).getAlpha(), 0) << c.progress;
    }
}

TEST_F (ModernLook, ComboCornersAreSquareOnlyInAChoiceProperty)
{
    ComboBox plain;
    plain.setBounds (0, 0, 120, 24);
    EXPECT_LT (looktest::snapshot (plain).getPixelAt (0, 0).getAlpha(), 200);

    Value value;
    ChoicePropertyComponent property (value, "choice", { "one", "two" }, { 1, 2 });
    property.setBounds (0, 0, 300, 24);
    // The property component creates its combo box itself, as its first child. The box has the
    // same height as the plain one, so the parent is what makes the corner opaque.
    auto* box = dynamic_cast<ComboBox*> (property.getChildComponent (0));
    ASSERT_NE (box, nullptr);
    ASSERT_GT (box->getWidth(), 0);
    EXPECT_EQ (looktest::snapshot (*box).getPixelAt (0, 0).getAlpha(), 255);
}

TEST_F (ModernLook, ButtonsFrameFollowsTheToggleState)
{
    TextButton button ("b");
    button.setBounds (0, 0, 80, 30);
    button.setColour (CustomColourIds::buttonFrameOffColourId, Colours::red);
    button.setColour (CustomColourIds::buttonFrameOnColourId, Colours::blue);

    // Row 0 holds the frame, whose edge may be blended with what lies under it. The test therefore
    // asks which of red and blue is stronger, not for a pure colour.
    auto paint = [&]
    {
        return looktest::paintImage (80, 30, [&] (Graphics& g)
                                     { look->drawButtonBackground (g, button, Colours::black, false, false); });
    };
    auto off = paint();
    button.setToggleState (true, dontSendNotification);
    auto on = paint();
    EXPECT_GT (off.getPixelAt (40, 0).getRed(), off.getPixelAt (40, 0).getBlue());
    EXPECT_GT (on.getPixelAt (40, 0).getBlue(), on.getPixelAt (40, 0).getRed());
    EXPECT_EQ (off.getPixelAt (40, 15), Colours::black);
}

TEST_F (ModernLook, FocusedButtonsAreMoreSaturated)
{
    Component window;
    window.setSize (200, 100);
    TextButton button ("b"), other ("o");
    for (auto* b : { &button, &other })
    {
        window.addAndMakeVisible (b);
        b->setWantsKeyboardFocus (true);
    }
    button.setBounds (0, 0, 80, 30);
    other.setBounds (100, 0, 80, 30);
    // Focus needs a window on the desktop. Declared after the window, this object is destroyed
    // before it.
    testsupport::ScopedOnDesktop onDesktop (window);

    // The saturation of this colour is (192 - 64) / 192, about 0.67. Times 0.9 it is 0.6 and times
    // 1.3 about 0.87, both below 1, so neither result is cut off and the two states stay apart.
    const Colour base (0xff4080c0);
    auto centre = [&]
    {
        return looktest::paintImage (80, 30, [&] (Graphics& g) { look->drawButtonBackground (g, button, base, false, false); })
            .getPixelAt (40, 15);
    };

    EXPECT_TRUE (sameColour (centre(), base.withMultipliedSaturation (0.9f)));
    button.grabKeyboardFocus();
    // Focus may arrive through the message loop, so the test waits for it and stops if it does not
    // come; the colour would mean nothing otherwise.
    testsupport::runMessageLoopUntil ([&] { return button.hasKeyboardFocus (true); });
    ASSERT_TRUE (button.hasKeyboardFocus (true));
    EXPECT_TRUE (sameColour (centre(), base.withMultipliedSaturation (1.3f)));
}

TEST_F (ModernLook, ScrollBarCornersAreAQuarterOfTheBreadth)
{
    ScrollBar bar (true);
    bar.setBounds (0, 0, 16, 200);
    // The thumb covers 50 to 110, so the pixels near the top belong to the slot. Its corner arc is
    // centred at 1 + 3.5 = 4.5. The middle of pixel (2, 2) is 2 * 1.41 = 2.8 away and inside the
    // radius; that of (1, 1) is 3 * 1.41 = 4.2 away and outside.
    auto image = looktest::paintImage (16, 200, [&] (Graphics& g)
                                       { look->drawScrollbar (g, bar, 0, 0, 16, 200, true, 50, 60, false, false); });

    // The slot (indent 1, breadth 14) rounds by 3.5: its pixel at (2, 2) is inside; at half the
    // breadth it would be outside.
    EXPECT_GT (image.getPixelAt (2, 2).getAlpha(), 200);
    EXPECT_LT (image.getPixelAt (1, 1).getAlpha(), 200);
    EXPECT_EQ (look->getDefaultScrollbarWidth(), 13);
}

TEST_F (ModernLook, TabWidthsStayWithinTwoAndThreeDepths)
{
    TabbedButtonBar bar (TabbedButtonBar::TabsAtTop);
    bar.setBounds (0, 0, 600, 30);
    bar.addTab ("A", Colours::black, -1);
    bar.addTab ("A MUCH LONGER NAME THAN FITS", Colours::black, -1);
    // With a depth of 30 the limits are 60 and 90: the short name is widened to the first and the
    // long one held to the second.
    EXPECT_EQ (look->getTabButtonBestWidth (*bar.getTabButton (0), 30), 60);
    EXPECT_EQ (look->getTabButtonBestWidth (*bar.getTabButton (1), 30), 90);
}

TEST_F (ModernLook, PlainKnobWithTicksHasNeitherLabelsNorValueArc)
{
    Slider knob (Slider::RotaryHorizontalVerticalDrag, Slider::NoTextBox);
    knob.setBounds (0, 0, 120, 120);
    // Pure red and blue stand for one part each, so counting coloured pixels tells which parts
    // were drawn. The value goes to the maximum because the arc would have no length at the
    // minimum.
    knob.setColour (Slider::rotarySliderFillColourId, Colours::red);                  // the value arc
    knob.setColour (CustomColourIds::secondaryTextColourId, Colours::blue);           // the labels
    knob.setValue (knob.getMaximum());

    auto reds = [] (const Image& image, Rectangle<int> area)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += sameColour (image.getPixelAt (x, y), Colours::red, 60) ? 1 : 0;
        return n;
    };
    auto blues = [] (const Image& image, Rectangle<int> area)
    {
        int n = 0;
        // The conditional applies to both comparisons together, since && binds tighter than ?:.
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += image.getPixelAt (x, y).getBlue() > 120 && image.getPixelAt (x, y).getRed() < 80 ? 1 : 0;
        return n;
    };

    auto level = looktest::snapshot (knob);   // style 1: arc and labels
    EXPECT_GT (reds (level, knob.getLocalBounds()), 20);
    EXPECT_GT (blues (level, { 10, 110, 100, 10 }), 0);

    // The look reads these properties while painting, so the next snapshot shows the new style
    // without further calls.
    knob.getProperties().set ("style", 3);
    knob.getProperties().set ("ticks", 1);
    auto plain = looktest::snapshot (knob);
    EXPECT_EQ (reds (plain, knob.getLocalBounds()), 0);
    EXPECT_EQ (blues (plain, knob.getLocalBounds()), 0);
}
