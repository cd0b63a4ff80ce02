// The product look: its geometry as tables of pure functions, and the pixels that matter on
// real widgets and framework controls.

#include "LookFixture.h"

#include "ui/look/CustomColourIds.h"
#include "ui/look/FaderScale.h"
#include "ui/look/KivLookAndFeel.h"
#include "ui/widgets/HistoryMeter.h"
#include "ui/widgets/ModernCombinedMeterComponent.h"
#include "ui/widgets/ModernMeterComponent.h"
#include "ui/widgets/ModernSlider.h"

using namespace juce;
using looktest::sameColour;
using Kiv = KivLookAndFeel;

// Holds the product look to exact numbers. Plain tests call its static functions, or a look made
// on the spot, and need no default look. Tests on this fixture get a new look installed as the
// default before the body runs and removed after it, so widgets created as locals find it and are
// destroyed before it goes. Pixel tests set a state, step meters by calling their timer methods
// directly since no message loop runs here, then paint into an image and compare colours within a
// tolerance.
class KivLook : public looktest::DefaultLook<KivLookAndFeel> {};

TEST (KivGeometry, ButtonBox)
{
    // Boxed sides are at least 35, and the box is centred with halves cut toward zero: (30 - 35) /
    // 2 = -2.5 gives y = -2. Without an aspect, 60 by 40 has a ratio of 1.5 and becomes a square
    // of 40. An aspect of 0.5 keeps the width of 50 and makes the height 25.
    struct Case
    {
        Rectangle<int> bounds;
        bool hasAspect;
        double aspect;
        Rectangle<int> expected;
    } cases[] = {
        { { 0, 0, 20, 20 }, false, 1.0, { -7, -7, 35, 35 } },     // overhangs, centred
        { { 0, 0, 100, 30 }, false, 1.0, { 0, 0, 100, 30 } },     // ratio above 2: kept
        { { 0, 0, 100, 30 }, true, 1.0, { 32, -2, 35, 35 } },     // an aspect always boxes
        { { 0, 0, 60, 40 }, false, 1.0, { 10, 0, 40, 40 } },
        { { 0, 0, 100, 50 }, true, 1.5, { 12, 0, 75, 50 } },      // wider than high
        { { 0, 0, 50, 100 }, true, 0.5, { 0, 37, 50, 25 } },      // higher than wide
        { { 10, 10, 80, 0 }, false, 1.0, { 32, -7, 35, 35 } },    // no height
    };

    for (const auto& c : cases)
        EXPECT_EQ (Kiv::buttonBox (c.bounds, c.hasAspect, c.aspect), c.expected) << c.bounds.toString();
}

TEST (KivGeometry, PillOrCircle)
{
    // The pill is the box less 10 across and 2 down. It becomes a circle of its own height until
    // its width passes 1.5 times that height: for 28 the limit is 42, reached by a box 52 wide.
    // The circle is centred in the pill, 5.5 + (42 - 28) / 2 = 12.5.
    struct Case
    {
        Rectangle<int> box;
        Rectangle<float> expected;
    } cases[] = {
        { { 0, 0, 100, 30 }, { 5.5f, 1.5f, 90.0f, 28.0f } },   // pill
        { { 0, 0, 40, 30 }, { 6.5f, 1.5f, 28.0f, 28.0f } },    // 30 against 28: a circle
        { { 0, 0, 52, 30 }, { 12.5f, 1.5f, 28.0f, 28.0f } },   // 42 against 28: still a circle
        { { 0, 0, 53, 30 }, { 5.5f, 1.5f, 43.0f, 28.0f } },    // 43 against 28: a pill
        { { 0, 0, 10, 30 }, {} },                              // w <= 10
        { { 0, 0, 100, 2 }, {} },                              // h <= 2
    };

    for (const auto& c : cases)
        EXPECT_EQ (Kiv::pillBounds (c.box), c.expected) << c.box.toString();
}

TEST (KivGeometry, TextButtonFont)
{
    // The font is 0.33 of the button height with a floor of 16: 60 gives 19.8, while 30 would give
    // 9.9. The extra size is added after the floor, so 30 with 3 gives 19.
    EXPECT_FLOAT_EQ (Kiv::textButtonFontHeight (30, 0.0), 16.0f);
    EXPECT_FLOAT_EQ (Kiv::textButtonFontHeight (60, 0.0), 19.8f);
    EXPECT_FLOAT_EQ (Kiv::textButtonFontHeight (30, 3.0), 19.0f);

    Kiv look;
    TextButton button ("b");
    button.getProperties().set ("fontWeight", 2);
    EXPECT_FLOAT_EQ (look.getTextButtonFont (button, 60).getHeight(), 21.8f);
}

TEST (KivGeometry, DotValueKeepsEighths)
{
    // A position covers 18 steps and is held to eighths of a step: 0.3 * 18 = 5.4 becomes 5.375.
    // Eighths are exact in binary, which lets the lighting test compare floats with plain
    // equality.
    EXPECT_FLOAT_EQ (Kiv::dotValue (0.0f), 0.0f);
    EXPECT_FLOAT_EQ (Kiv::dotValue (0.25f), 4.5f);
    EXPECT_FLOAT_EQ (Kiv::dotValue (0.5f), 9.0f);
    EXPECT_FLOAT_EQ (Kiv::dotValue (0.3f), 43.0f / 8.0f);
    EXPECT_FLOAT_EQ (Kiv::dotValue (1.0f), 18.0f);
}

namespace
{
std::vector<float> litDots (int style, float pos)
{
    const auto all = Kiv::dotProportions (style, pos);
    return { all.begin(), all.end() };
}

// Dots that are not listed stay at 0, so a comparison also fails on a dot that is lit but was not
// expected.
std::vector<float> only (std::initializer_list<std::pair<int, float>> lit)
{
    std::vector<float> dots (Kiv::numDots, 0.0f);
    for (auto [i, v] : lit)
        dots[(size_t) i] = v;
    return dots;
}
} // namespace

TEST (KivGeometry, DotLighting)
{
    const auto third = 1.0f / 3.0f;      // V = 6
    const auto quarter = 0.25f;          // V = 4.5

    // Style 3 fills from dot 0 to n, the dot nearest to V, and gives the next dot the remainder f
    // = V - n when that is above 0. At V = 5.375, n is 5 and dot 6 gets 0.375; at V = 4.5, f is
    // -0.5 and no dot is partly lit.
    EXPECT_EQ (litDots (3, 0.0f), only ({ { 0, 1.0f } }));
    EXPECT_EQ (litDots (3, 1.0f), std::vector<float> (Kiv::numDots, 1.0f));
    EXPECT_EQ (litDots (3, quarter), only ({ { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 }, { 5, 1 } }));  // n = round (4.5) = 5, f < 0
    EXPECT_EQ (litDots (3, 0.3f), only ({ { 0, 1 }, { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 }, { 5, 1 }, { 6, 0.375f } }));  // V = 5.375

    for (int style : { 4, 6 })
    {
        EXPECT_EQ (litDots (style, third), only ({ { 6, 1.0f } })) << style;
        EXPECT_EQ (litDots (style, quarter), only ({ { 4, 0.5f }, { 5, 0.5f } })) << style;
        EXPECT_EQ (litDots (style, 1.0f), only ({ { 18, 1.0f } })) << style;
    }

    // Style 5 mirrors the position about dot 9, lighting V and 18 - V: 4.5 is shared by dots 4 and
    // 5, and 13.5 by dots 13 and 14. At V = 9 both fall on one dot, which stays at 1.0 and does
    // not add up to 2.
    EXPECT_EQ (litDots (5, third), only ({ { 6, 1.0f }, { 12, 1.0f } }));
    EXPECT_EQ (litDots (5, 2.0f * third), only ({ { 6, 1.0f }, { 12, 1.0f } }));   // V = 12 folds to 6
    EXPECT_EQ (litDots (5, quarter), only ({ { 4, 0.5f }, { 5, 0.5f }, { 13, 0.5f }, { 14, 0.5f } }));
    EXPECT_EQ (litDots (5, 0.5f), only ({ { 9, 1.0f } }));

    // The sweep: its head (1.0) sits where offset + k = 20.
    const auto sweep0 = litDots (9, 0.0f);
    EXPECT_EQ (std::count (sweep0.begin(), sweep0.end(), 1.0f), 0);
    const auto sweepEnd = litDots (9, 8.0f / 37.0f);   // k = 8: dots with offset 12 are at the head
    // Dots 3 and 15 are equally far from dot 9, so the sweep has a head on both sides at once.
    EXPECT_FLOAT_EQ (sweepEnd[3], 1.0f);
    EXPECT_FLOAT_EQ (sweepEnd[15], 1.0f);
    EXPECT_FLOAT_EQ (sweepEnd[9], 0.0f);

    for (int style : { 0, 1, 2, 7, 8, 10 })
        EXPECT_EQ (litDots (style, 0.7f), std::vector<float> (Kiv::numDots, 0.0f)) << style;

    // Style 8 is the plain knob with its pointer; 3 to 7 and 9 the textured body.
    for (int style = 0; style <= 10; ++style)
        EXPECT_EQ (Kiv::isTexturedKnob (style), style >= 3 && style <= 9 && style != 8) << style;
}

TEST (KivGeometry, SliderMeters)
{
    // The first dot needs -59 dB and the last the full 0 dB. The steps are uneven in decibels: the
    // 39 dB from -59 to -20 add 7 dots, the 20 dB above that add 11.
    struct Case
    {
        float db;
        int lit;
    } dotCases[] = { { -128.0f, 0 }, { -59.1f, 0 }, { -59.0f, 1 }, { -20.0f, 8 }, { -9.5f, 12 }, { -0.5f, 18 }, { 0.0f, 19 } };
    for (const auto& c : dotCases)
        EXPECT_EQ (Kiv::litMeterDots (c.db), c.lit) << c.db;

    EXPECT_FLOAT_EQ (Kiv::arcMeterFraction (-70.0f), 0.0f);
    EXPECT_FLOAT_EQ (Kiv::arcMeterFraction (-66.0f), 0.0f);
    EXPECT_FLOAT_EQ (Kiv::arcMeterFraction (-33.0f), 0.5f);
    EXPECT_FLOAT_EQ (Kiv::arcMeterFraction (0.0f), 1.0f);
    EXPECT_FLOAT_EQ (Kiv::arcMeterFraction (6.0f), 1.0f);
}

TEST (KivGeometry, FaderLabelsAndTheirHighlight)
{
    auto indices = [] (const std::vector<Kiv::FaderLabel>& labels)
    {
        std::vector<int> result;
        for (auto& l : labels)
            result.push_back (l.index);
        return result;
    };

    EXPECT_EQ (indices (Kiv::faderLabels (0, 250, 0.0f)), (std::vector<int> { 0, 1, 2, 4, 6, 9 }));
    EXPECT_EQ (indices (Kiv::faderLabels (0, 251, 0.0f)), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));

    const int height = 300, y = 14;
    // The outer labels sit 11 px inside the ends, here at 25 and 303, and the thumb is placed at
    // those same two heights. A label is highlighted when the thumb is level with it or above it,
    // so label 9 stays lit even at the bottom.
    const auto top = Kiv::faderLabels (y, height, (float) y + 11.0f);          // thumb at the top
    for (auto& l : top)
        EXPECT_TRUE (l.highlighted) << l.index;

    const auto bottom = Kiv::faderLabels (y, height, (float) (y + height - 11));   // thumb at the bottom
    for (auto& l : bottom)
        EXPECT_EQ (l.highlighted, l.index == 9) << l.index;

    EXPECT_EQ (top.front().y, y + 11);
    EXPECT_EQ (top.back().y, y + height - 11);
}

TEST (KivGeometry, GroupTitles)
{
    // The area starts 15 in and takes the remaining width, 200 - 15 = 185. A line break raises the
    // height from 14 to 35, and then the words decide the top: 22 for the clock titles, 36 for the
    // optical one.
    EXPECT_EQ (Kiv::groupTitleArea ("INPUTS", 200, 100), Rectangle<int> (15, 10, 185, 14));
    EXPECT_EQ (Kiv::groupTitleArea ("CLOCK\nSOURCE", 200, 100), Rectangle<int> (15, 22, 185, 35));
    EXPECT_EQ (Kiv::groupTitleArea ("Word Clock\nsource", 200, 100), Rectangle<int> (15, 22, 185, 35));
    EXPECT_EQ (Kiv::groupTitleArea ("OPTICAL\nFORMAT", 200, 100), Rectangle<int> (15, 36, 185, 35));
    EXPECT_EQ (Kiv::groupTitleArea ("CLOCK", 200, 100), Rectangle<int> (15, 10, 185, 14));
}

TEST (KivGeometry, StripButtonAreas)
{
    Kiv look;
    // The button stays 6 px from the right and bottom edges: 100 - 6 - 18 = 76. The flag picks a
    // side of 18 or 25. An area too small for the button is returned whole.
    EXPECT_EQ (look.getChannelStripButtonArea (true, { 0, 0, 100, 200 }), Rectangle<int> (76, 176, 18, 18));
    EXPECT_EQ (look.getChannelStripButtonArea (false, { 10, 10, 100, 200 }), Rectangle<int> (79, 179, 25, 25));
    EXPECT_EQ (look.getChannelStripButtonArea (false, { 0, 0, 20, 10 }), Rectangle<int> (0, 0, 20, 10));
    EXPECT_NE (look.getChannelStripButtonDrawable(), nullptr);
    EXPECT_FALSE (look.getButtonGlyph().isEmpty());
}

TEST (KivConstruction, BandColoursAreReadBackOnceAndNoiseIsFaint)
{
    Kiv look;
    // The bands are fixed once the constructor has run, so a meter colour set later leaves them as
    // they were.
    look.setColour (CustomColourIds::meterGreenColourId, Colours::pink);
    EXPECT_EQ (look.getBandColours()[0], Colour (0xff3bb386));
    EXPECT_EQ (look.getBandColours()[1], Colour (0xffd4b730));
    EXPECT_EQ (look.getBandColours()[2], Colour (0xfff4494a));

    const auto& noise = look.getNoiseImage();
    ASSERT_EQ (noise.getWidth(), 260);
    // The noise has no fixed values, so the test puts bounds on its alpha. As 7 and 260 share no
    // factor, the path (i, 7i mod 260) meets each column and each row once, which avoids judging
    // the image by a single line.
    int maxAlpha = 0;
    for (int i = 0; i < 260; ++i)
        maxAlpha = jmax (maxAlpha, (int) noise.getPixelAt (i, (i * 7) % 260).getAlpha());
    EXPECT_LE (maxAlpha, 7);
    EXPECT_GT (maxAlpha, 0);
}

TEST_F (KivLook, BarMeterBandsAtMinusSixDecibels)
{
    ModernMeterComponent meter (ModernMeterComponent::vertical);
    // This height gives 5 px per dB over the 66 dB range, so -6 dB is 60 * 5 = 300 px.
    meter.setBounds (0, 0, 6, 330);
    meter.setLevel (-6.0f);
    meter.meterTimerTick();
    const auto level = meter.getLevelPixels();   // 60 of 66 dB of 330 px
    ASSERT_NEAR (level, 300, 1);

    auto image = looktest::snapshot (meter);
    auto at = [&] (int fromBottom) { return image.getPixelAt (3, 329 - fromBottom); };
    const auto& bands = look->getBandColours();

    EXPECT_TRUE (sameColour (at (0), bands[0]));
    EXPECT_TRUE (sameColour (at (190), bands[0]));     // green to 0.579 (191 px)
    EXPECT_TRUE (sameColour (at (191), bands[1]));
    EXPECT_TRUE (sameColour (at (273), bands[1]));     // yellow to 0.831 (274 px)
    EXPECT_TRUE (sameColour (at (274), bands[2]));
    EXPECT_TRUE (sameColour (at (level - 1), bands[2]));     // red to the level
    EXPECT_TRUE (sameColour (at (level), Colour (0xff09090c)));
    EXPECT_TRUE (sameColour (at (329), Colour (0xff09090c)));   // no peak marker
}

TEST_F (KivLook, HorizontalBarMeterAndEmptyMeters)
{
    ModernMeterComponent bar (ModernMeterComponent::horizontal);
    bar.setBounds (0, 0, 100, 4);
    EXPECT_TRUE (sameColour (looktest::snapshot (bar).getPixelAt (0, 2), Colour (0xff09090c)));
    bar.setLevel (0.0f);
    bar.meterTimerTick();
    auto image = looktest::snapshot (bar);
    EXPECT_TRUE (sameColour (image.getPixelAt (0, 2), look->getBandColours()[0]));
    EXPECT_TRUE (sameColour (image.getPixelAt (99, 2), look->getBandColours()[2]));

    HistoryMeter history;
    history.setBounds (0, 0, 30, 10);
    EXPECT_TRUE (sameColour (looktest::snapshot (history).getPixelAt (15, 5), Colour (0xff1b1b1b)));
    history.addLevel (0.0f);
    history.timerCallback();
    auto lines = looktest::snapshot (history);
    // The newest entry takes the last column. Colour fades in toward the right: column 29 of 30
    // mixes 29 / 30 of the red band into the background.
    EXPECT_TRUE (sameColour (lines.getPixelAt (29, 5), Colour (0xff1b1b1b).interpolatedWith (look->getBandColours()[2], 29.0f / 30.0f)));
    EXPECT_TRUE (sameColour (lines.getPixelAt (28, 5), Colour (0xff1b1b1b)));
}

TEST_F (KivLook, ClipIndicatorColours)
{
    ModernCombinedMeterComponent meter;
    meter.setBounds (0, 0, 30, 200);
    const auto centre = meter.getClipArea().getCentre();
    EXPECT_TRUE (sameColour (looktest::snapshot (meter).getPixelAt (centre.x, centre.y), Colour (0xff09090c)));
    meter.setClipState (2);
    EXPECT_TRUE (sameColour (looktest::snapshot (meter).getPixelAt (centre.x, centre.y), Colour (0xfff4494a)));
}

TEST_F (KivLook, DefaultSliderGetsAHiddenTextBox)
{
    Component parent;
    parent.setBounds (0, 0, 200, 200);
    Slider slider;   // a default slider has a text box
    parent.addAndMakeVisible (slider);
    slider.setBounds (10, 10, 60, 150);
    slider.setValue (3.0);
    // A changed text box style makes the framework build a new label, so the look has to hide this
    // one too.
    slider.setTextBoxStyle (Slider::TextBoxBelow, false, 60, 20);
    slider.setValue (7.0);

    Label* box = nullptr;
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<Label*> (child))
            box = label;

    ASSERT_NE (box, nullptr);
    EXPECT_FALSE (box->isVisible());
    EXPECT_TRUE (box->getText().isEmpty());
    bool clicks = true, childClicks = true;
    box->getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_EQ (slider.getValue(), 7.0);

    // It draws: the pill track at the middle of the travel.
    auto image = looktest::snapshot (parent);
    // The parent paints nothing itself, so an opaque pixel comes from the slider. The hit test
    // then shows that the hidden label does not take the click.
    EXPECT_EQ (image.getPixelAt (40, 77).getAlpha(), 255);
    EXPECT_EQ (slider.getComponentAt (30, 80), &slider);
}

TEST_F (KivLook, KnobsOfEveryStyleDraw)
{
    for (int style = 0; style <= 10; ++style)
    {
        ModernSlider knob ("knob", 1);
        knob.setSliderStyle (Slider::RotaryHorizontalVerticalDrag);
        knob.getProperties().set ("style", style);
        knob.setBounds (0, 0, 90, 90);
        knob.setValue (knob.getMinimum());
        auto image = looktest::snapshot (knob);

        // The centre holds the cap (plain styles) or the textured body.
        EXPECT_GT (image.getPixelAt (45, 45).getAlpha(), 0) << style;

        // The meter is painted alone on a clear image, so alpha tells whether it drew. The sampled
        // point is 45 - 13 = 32 px straight above the centre, angle 0, halfway along the sweep
        // from -2.5 to 2.5.
        auto meter = looktest::paintImage (90, 90, [&] (Graphics& g)
                                           { look->drawSliderMeter (g, 0, 0, 90, 90, 0.0f, -2.5f, 2.5f, knob); });
        const auto ringDot = meter.getPixelAt (45, 13);
        if (style == 7 || style == 8)
            EXPECT_GT (ringDot.getAlpha(), 0) << style;   // the top of the ring is lit at 0 dB
        else
            EXPECT_EQ (ringDot.getAlpha(), 0) << style;
    }
}

TEST_F (KivLook, ProgressBarAndCombo)
{
    // The bar keeps a reference to this variable, so it must outlive the bar. The share drawn is
    // the 0.25 passed to the look.
    double progressValue = 0.0;
    ProgressBar bar (progressValue);
    auto image = looktest::paintImage (104, 20, [&] (Graphics& g) { look->drawProgressBar (g, bar, 104, 20, 0.25, {}); });
    EXPECT_TRUE (sameColour (image.getPixelAt (20, 10), Colour (0xff797a7c)));
    EXPECT_EQ (image.getPixelAt (40, 10).getAlpha(), 0);

    ComboBox plain;
    plain.setBounds (0, 0, 120, 24);
    EXPECT_LT (looktest::snapshot (plain).getPixelAt (0, 0).getAlpha(), 200);
}

TEST_F (KivLook, TabsShareTheBarEvenly)
{
    TabbedButtonBar bar (TabbedButtonBar::TabsAtTop);
    // 601 / 3 is cut to 200, whatever the length of the names.
    bar.setBounds (0, 0, 601, 30);
    for (auto* name : { "INPUTS", "OUTPUTS", "SYSTEM" })
        bar.addTab (name, Colours::black, -1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (look->getTabButtonBestWidth (*bar.getTabButton (i), 30), 200);
}

TEST_F (KivLook, ArcMeterBandsAlongTheSpan)
{
    Slider knob (Slider::RotaryHorizontalVerticalDrag, Slider::NoTextBox);
    knob.getProperties().set ("style", 8);
    knob.setBounds (0, 0, 120, 120);
    const float start = -2.4f, end = 2.4f;
    const auto dim = knob.findColour (Slider::rotarySliderOutlineColourId).withMultipliedBrightness (1.2f);

    // Ring: centre (60, 60), size 100, dot 4, radius 46.
    auto at = [] (const Image& image, float angle)
    { return image.getPixelAt (roundToInt (60.0f + 46.0f * std::sin (angle)), roundToInt (60.0f - 46.0f * std::cos (angle))); };
    auto paint = [&] (float db)
    { return looktest::paintImage (120, 120, [&] (Graphics& g) { look->drawSliderMeter (g, 0, 0, 120, 120, db, start, end, knob); }); };

    const auto silent = paint (-66.0f);
    for (float a : { -2.3f, 0.0f, 2.3f })
        EXPECT_TRUE (sameColour (at (silent, a), dim, 6)) << a;

    const auto full = paint (0.0f);
    const auto& bands = look->getBandColours();
    // The outer samples lie 0.1 inside the ends of the span, and the middle one is at -2.4 + 0.7 *
    // 4.8 = 0.96. The tolerance of 6 leaves room for blending on the curved stroke.
    EXPECT_TRUE (sameColour (at (full, -2.3f), bands[0], 6));
    EXPECT_TRUE (sameColour (at (full, start + 0.7f * (end - start)), bands[1], 6));
    EXPECT_TRUE (sameColour (at (full, 2.3f), bands[2], 6));
}
