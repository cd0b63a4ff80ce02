// The classic look: its pure choices (filmstrip frame, halo, cap), its bitmaps and typefaces,
// and what it draws, rendered off screen or, where hover matters, in a window on Xvfb.

#include "tests/support/ScopedDefaultLook.h"
#include "tests/support/ScreenPointer.h"
#include "ui/look/QoroLookAndFeel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using testsupport::ScopedDefaultLook;
using testsupport::ScreenPointer;
using Bitmap = QoroLookAndFeel::Bitmap;

namespace
{
// NaN compares false with everything, so a clamp built from comparisons can let it through. The
// tests feed it in as a position to pin the result: frame 0 on a knob, the bottom of a fader, no
// bar in a progress bar.
const double notANumber = std::numeric_limits<double>::quiet_NaN();

/** A slider whose position is whatever the test says, as a subclass with its own mapping may give. */
class PositionedSlider : public juce::Slider
{
public:
    // The rotary style suits the knob tests; the fader tests replace it after construction.
    // Without a text box a snapshot holds nothing but the slider's own drawing.
    explicit PositionedSlider (double p) : proportion (p)
    {
        setSliderStyle (RotaryVerticalDrag);
        setTextBoxStyle (NoTextBox, true, 0, 0);
    }

    // The argument is ignored, so neither value nor range matters, and positions such as 1.2, -0.1
    // or NaN reach the drawing unclamped.
    double valueToProportionOfLength (double) override { return proportion; }

    double proportion;
};

juce::Image render (juce::Component& c)
{
    // At scale 1 a pixel in the image has the same coordinates as in the component. Whatever a
    // non-opaque component leaves unpainted stays transparent, which the tests read as "not
    // drawn".
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

bool isClear (const juce::Image& image)
{
    // One pixel with any alpha at all is enough to fail, so even a faint antialiased edge counts
    // as drawn.
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return false;
    return true;
}

bool sameImage (const juce::Image& a, const juce::Image& b)
{
    // The sizes must agree before pixels are compared, because the loops take their limits from
    // the first image alone. The comparison has no tolerance.
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    // The channels are bytes promoted to int before subtracting, so a difference can be negative
    // and does not wrap. One channel beyond the tolerance makes the colours differ, which is why a
    // negated call with a tolerance of 30 proves a clear difference.
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

/** The pointer's cream, as the filmstrips draw it. */
bool isPointer (juce::Colour c)
{
    return c.getAlpha() > 200 && c.getRed() > 200 && c.getGreen() > 190 && c.getBlue() > 170;
}

/** A parent window with one child, the pointer over the child or elsewhere. */
struct HoverWindow
{
    // The child must have its size already. A 60 by 60 knob gets a window of 100 by 100 and sits
    // at (20, 20), leaving a margin of 20 pixels all round for the pointer to rest in. The pointer
    // comes last, when the window has its size and child.
    explicit HoverWindow (juce::Component& c) : child (c)
    {
        window.setBounds (0, 0, c.getWidth() + 40, c.getHeight() + 40);
        window.addAndMakeVisible (c);
        c.setTopLeftPosition (20, 20);
        pointer = std::make_unique<ScreenPointer> (window);
    }

    // The pointer goes while its window is still whole. The child belongs to the caller, so it is
    // taken out rather than deleted and must outlive this object; the tests declare it first.
    ~HoverWindow()
    {
        pointer.reset();
        window.removeChildComponent (&child);
    }

    // Both points are in the window's coordinates: the child's bounds are relative to its parent,
    // and (5, 5) lies in the margin outside the child.
    void over (bool isOver) { pointer->moveTo (isOver ? child.getBounds().getCentre() : juce::Point<int> (5, 5)); }

    juce::Component window;
    juce::Component& child;
    std::unique_ptr<ScreenPointer> pointer;
};
} // namespace

// The pure choices the drawing rests on, one table each.
TEST (ClassicLook, FilmstripFrameIsRoundedUpAndClamped)
{
    struct Case
    {
        double proportion;
        // The index of the strip's last frame, not the number of frames: 100 means 101 frames.
        int lastFrame, frame;
    };
    // The frame is p times the last index, rounded up and held to the strip. With 100, 1e-6 gives
    // 0.0001 and so frame 1, while 1.2 gives 120 and is held to 100. Infinities go to the nearer
    // end, NaN to frame 0.
    const Case cases[] = {
        { 0.0, 100, 0 },   { 1e-6, 100, 1 }, { 0.5, 100, 50 },  { 1.0, 100, 100 }, { -0.1, 100, 0 }, { 1.2, 100, 100 },
        { notANumber, 100, 0 },   { 0.0, 60, 0 },   { 1e-6, 60, 1 },   { 0.5, 60, 30 },   { 1.0, 60, 60 },  { -0.1, 60, 0 },
        { 1.2, 60, 60 },   { notANumber, 60, 0 },   { -std::numeric_limits<double>::infinity(), 60, 0 },
        { std::numeric_limits<double>::infinity(), 60, 60 },
    };
    for (auto& c : cases)
        EXPECT_EQ (QoroLookAndFeel::filmstripFrame (c.proportion, c.lastFrame), c.frame) << c.proportion << " of " << c.lastFrame;
}

TEST (ClassicLook, HaloAndCapFollowTheSliderColours)
{
    struct HaloCase
    {
        juce::Colour fill;
        bool hasHalo;
        Bitmap halo;
    };
    // The match is exact: a blue of 207 instead of 208 loses the violet halo, and 254 in every
    // channel is not full enough for red or blue. Alpha does not prevent a match, as the
    // half-transparent blue shows.
    const HaloCase halos[] = {
        { juce::Colour (255, 0, 0), true, Bitmap::smallKnobHaloRed },
        { juce::Colour (255, 0, 255), true, Bitmap::smallKnobHaloRed }, // red is asked first
        { juce::Colour (0, 0, 255), true, Bitmap::smallKnobHaloBlue },
        { juce::Colour (0x7f0000ff), true, Bitmap::smallKnobHaloBlue }, // the framework's default fill
        { juce::Colour (180, 129, 208), true, Bitmap::smallKnobHaloViolet },
        { juce::Colour (180, 129, 207), false, {} },
        { juce::Colour (254, 254, 254), false, {} },
    };
    for (auto& c : halos)
    {
        // A fresh value for each row keeps an earlier result from passing for this one. It is
        // compared only where a halo is expected; otherwise just the returned false counts.
        Bitmap halo {};
        EXPECT_EQ (QoroLookAndFeel::haloForFill (c.fill, halo), c.hasHalo) << c.fill.toDisplayString (true);
        if (c.hasHalo)
        {
            EXPECT_EQ (halo, c.halo) << c.fill.toDisplayString (true);
        }
    }

    struct CapCase
    {
        juce::Colour thumb;
        bool over, hasCap;
        Bitmap cap;
    };
    // The colour picks the cap and hover picks its brighter variant. Hover alone does not produce
    // a cap: 0xfffe00fe is over and still has none.
    const CapCase caps[] = {
        { juce::Colour (0xffffff00), false, true, Bitmap::smallFaderCap1 }, // the look's own thumb colour
        { juce::Colour (0xffffff00), true, true, Bitmap::smallFaderCap1Over },
        { juce::Colour (0xff0000ff), false, true, Bitmap::smallFaderCap2 },
        { juce::Colour (0xff0000ff), true, true, Bitmap::smallFaderCap2Over },
        { juce::Colour (0xff00ff00), false, false, {} },
        { juce::Colour (0xfffe00fe), true, false, {} },
    };
    for (auto& c : caps)
    {
        Bitmap cap {};
        EXPECT_EQ (QoroLookAndFeel::capForThumb (c.thumb, c.over, cap), c.hasCap) << c.thumb.toDisplayString (true);
        if (c.hasCap)
        {
            EXPECT_EQ (cap, c.cap) << c.thumb.toDisplayString (true);
        }
    }
}

TEST (ClassicLook, ThumbRadiusAndLayout)
{
    QoroLookAndFeel look;
    struct Case
    {
        int height, radius;
    };
    // The radius is half the height of the cap drawn: 15 for the 30-pixel cap at height 96, 30 for
    // the 60-pixel cap at other heights. Heights 95 and 97 show that 96 must match exactly.
    for (auto c : { Case { 96, 15 }, Case { 95, 30 }, Case { 97, 30 }, Case { 200, 30 } })
    {
        juce::Slider slider;
        slider.setSize (40, c.height);
        EXPECT_EQ (look.getSliderThumbRadius (slider), c.radius) << c.height;
    }

    juce::Slider slider (juce::Slider::LinearVertical, juce::Slider::TextBoxBelow);
    slider.setSize (40, 200);
    const auto layout = look.getSliderLayout (slider);
    // Slider and text box both get the whole component, although the style asks for a text box
    // below. A layout that reserved room for the text would shorten the fader's travel.
    EXPECT_EQ (layout.sliderBounds, slider.getLocalBounds());
    EXPECT_EQ (layout.textBoxBounds, slider.getLocalBounds());

    juce::ComboBox box;
    box.setSize (224, 24);
    juce::Label label;
    // Clicks are switched on first, so that finding them off afterwards is the look's doing and
    // not a default. With the label letting clicks through, they reach the box beneath.
    label.setInterceptsMouseClicks (true, true);
    look.positionComboBoxText (box, label);
    // The label runs from x = 17 to the right edge, 17 + 207 = 224, and leaves one pixel free
    // above and below, 1 + 22 + 1 = 24.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (17, 1, 207, 22));
    EXPECT_EQ (label.getFont().getHeight(), 9.0f);
    bool self = true, children = true;
    label.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);

    juce::MenuBarModel* noModel = nullptr;
    juce::MenuBarComponent bar (noModel);
    EXPECT_EQ (look.getPopupMenuFont().getHeight(), 12.0f);
    EXPECT_EQ (look.getMenuBarFont (bar, 0, "File").getHeight(), 12.0f);
    EXPECT_EQ (look.getDefaultScrollbarWidth(), 13);
}

TEST (ClassicLook, ColourTable)
{
    const juce::LookAndFeel_V3 framework;
    QoroLookAndFeel look;
    struct Case
    {
        int id;
        juce::uint32 argb;
    };
    // Alpha is part of each expected value, so a colour with the right hue but another opacity
    // fails.
    const Case cases[] = {
        { 0x1000100, 0xffbbbbff }, { 0x1000300, 0x00000000 }, { 0x1001300, 0xffffff00 }, { 0x1001310, 0x7f000000 },
        { 0x1001700, 0xff008000 }, { 0x1001900, 0x99ffffff }, { 0x1001a00, 0xb2008000 }, { 0x1000900, 0xff404040 },
        { 0x1000800, 0xffffffff }, { 0x1000206, 0xffbbbbff }, { 0x1000400, 0xffffffff }, { 0x1000401, 0xff393939 },
    };
    for (auto& c : cases)
        EXPECT_EQ (look.findColour (c.id).getARGB(), c.argb) << std::hex << c.id;
    // This one is compared with a live framework look instead of a literal, so it follows whatever
    // value the framework has.
    EXPECT_EQ (look.findColour (0x1002810), framework.findColour (0x1000c00)) << "the list outline is the framework's combo outline";
}

TEST (ClassicLook, BitmapsHaveTheirPixelSizesAndDistinctVariants)
{
    QoroLookAndFeel look;
    struct Case
    {
        Bitmap bitmap;
        int width, height;
    };
    // The bitmaps are twice the size they are drawn at: the combo's 448 by 48 covers a box of 224
    // by 24. Filmstrips stack their frames downwards, 17170 / 170 = 101 and 5490 / 90 = 61, which
    // fits last frames of 100 and 60. A strip of another height would break the frame arithmetic.
    const Case cases[] = {
        { Bitmap::largeKnobFilmstrip, 170, 17170 }, { Bitmap::largeKnobOverlay, 240, 240 }, { Bitmap::largeKnobBackground, 210, 210 },
        { Bitmap::largeKnobHalo, 210, 210 },        { Bitmap::smallFaderCap1, 50, 60 },     { Bitmap::smallFaderCap1Over, 50, 60 },
        { Bitmap::smallFaderCap2, 50, 60 },         { Bitmap::smallFaderCap2Over, 50, 60 }, { Bitmap::smallKnobOverlay, 120, 120 },
        { Bitmap::smallKnobFilmstrip, 90, 5490 },   { Bitmap::smallKnobBackground, 120, 120 }, { Bitmap::smallKnobHaloRed, 100, 100 },
        { Bitmap::smallKnobHaloBlue, 100, 100 },    { Bitmap::smallKnobHaloViolet, 100, 100 }, { Bitmap::largeFaderCap, 80, 120 },
        { Bitmap::largeFaderCapOver, 80, 120 },     { Bitmap::comboBox, 448, 48 },          { Bitmap::comboBoxOver, 448, 48 },
        { Bitmap::comboBoxDown, 448, 48 },
    };
    // A bitmap added to the enum without a row here stops the test, so no size goes unchecked by
    // oversight.
    ASSERT_EQ (std::size (cases), (size_t) QoroLookAndFeel::numBitmaps);
    for (auto& c : cases)
    {
        const auto& image = look.getBitmap (c.bitmap);
        EXPECT_TRUE (image.isValid()) << (int) c.bitmap;
        EXPECT_EQ (image.getWidth(), c.width) << (int) c.bitmap;
        EXPECT_EQ (image.getHeight(), c.height) << (int) c.bitmap;
    }

    const auto manage = QoroLookAndFeel::getDialogueBackground (QoroLookAndFeel::DialogueBackground::managePresets);
    const auto save = QoroLookAndFeel::getDialogueBackground (QoroLookAndFeel::DialogueBackground::savePreset);
    EXPECT_EQ (manage.getBounds(), juce::Rectangle<int> (0, 0, 800, 1200));
    EXPECT_EQ (save.getBounds(), juce::Rectangle<int> (0, 0, 800, 600));

    // Each variant has a colour of its own where tests and users look: the combo's lamp, the
    // middle of a cap's body.
    const auto at = [&] (Bitmap b, int x, int y) { return look.getBitmap (b).getPixelAt (x, y); };
    // (18, 24) in the double-size bitmap is (9, 12) on the drawn box, the pixel the combo box test
    // reads.
    const juce::Colour lamps[] = { at (Bitmap::comboBox, 18, 24), at (Bitmap::comboBoxOver, 18, 24), at (Bitmap::comboBoxDown, 18, 24) };
    EXPECT_NE (lamps[0], lamps[1]);
    EXPECT_NE (lamps[0], lamps[2]);
    EXPECT_NE (lamps[1], lamps[2]);
    const juce::Colour caps[] = { at (Bitmap::smallFaderCap1, 25, 12), at (Bitmap::smallFaderCap1Over, 25, 12),
                                  at (Bitmap::smallFaderCap2, 25, 12), at (Bitmap::smallFaderCap2Over, 25, 12) };
    // These two lines tie the variants to their hues, so swapped red and blue caps would fail even
    // though all four have the same size.
    EXPECT_GT (caps[0].getRed(), caps[0].getBlue());
    EXPECT_GT (caps[2].getBlue(), caps[2].getRed());
    EXPECT_GT (caps[1].getBrightness(), caps[0].getBrightness());
    EXPECT_GT (caps[3].getBrightness(), caps[2].getBrightness());
    EXPECT_GT (at (Bitmap::largeFaderCapOver, 40, 30).getBrightness(), at (Bitmap::largeFaderCap, 40, 30).getBrightness());
}

TEST (ClassicLook, EveryFontResolvesToOneOfTheTwoTypefaces)
{
    QoroLookAndFeel look;
    struct Case
    {
        juce::String typefaceName;
        int style;
        const char* expected;
    };
    // A name containing "delarge" in lower case gets the marker typeface and any other name in the
    // table the Zurich one, including the empty name and the framework's sans-serif placeholder.
    // Bold and italic do not change the choice.
    const Case cases[] = {
        { "Zurich BdEx BT", juce::Font::plain, "Zurich BdEx BT" },
        { "delarge marker pen", juce::Font::plain, "delarge marker pen" },
        { "a delarge variant", juce::Font::bold | juce::Font::italic, "delarge marker pen" },
        { "Delarge", juce::Font::plain, "Zurich BdEx BT" }, // the match is case-sensitive
        { "", juce::Font::plain, "Zurich BdEx BT" },
        { juce::Font::getDefaultSansSerifFontName(), juce::Font::bold, "Zurich BdEx BT" },
        { "DejaVu Sans", juce::Font::plain, "Zurich BdEx BT" },
    };
    for (auto& c : cases)
    {
        const auto typeface = look.getTypefaceForFont (juce::Font (c.typefaceName, 14.0f, c.style));
        // This must stop the test, since the next line dereferences the pointer.
        ASSERT_NE (typeface, nullptr) << c.typefaceName;
        EXPECT_EQ (typeface->getName(), c.expected) << c.typefaceName;
    }

    // Both carry the printable Latin-1 range.
    for (auto* name : { "Zurich BdEx BT", "delarge marker pen" })
    {
        const auto typeface = look.getTypefaceForFont (juce::Font (name, 14.0f, juce::Font::plain));
        for (juce::juce_wchar character : { (juce::juce_wchar) 'A', (juce::juce_wchar) 'z', (juce::juce_wchar) '0', (juce::juce_wchar) 0xe9, (juce::juce_wchar) 0xdf })
        {
            juce::Path outline;
            juce::Array<int> glyphs;
            juce::Array<float> offsets;
            const auto text = juce::String::charToString (character);
            typeface->getGlyphPositions (text, glyphs, offsets);
            // Exactly one glyph per character is required before glyphs[0] is read. An empty
            // outline is then a failure too, because a glyph can exist and still draw nothing.
            ASSERT_EQ (glyphs.size(), 1) << name;
            EXPECT_TRUE (typeface->getOutlineForGlyph (glyphs[0], outline)) << name << " " << text;
            EXPECT_FALSE (outline.isEmpty()) << name << " " << text;
        }
    }
}

TEST (ClassicLook, FontsUseItsTypefacesOnlyWhileItIsTheDefaultLook)
{
    {
        // The block ends this look's life before the next one is made, so the two are never the
        // default in overlapping scopes.
        ScopedDefaultLook<QoroLookAndFeel> look;
        EXPECT_EQ (juce::Font (12.0f).getTypefacePtr()->getName(), "Zurich BdEx BT");
        EXPECT_EQ (juce::Font ("delarge marker pen", 12.0f, juce::Font::plain).getTypefacePtr()->getName(), "delarge marker pen");
    }
    ScopedDefaultLook<juce::LookAndFeel_V3> plain;
    // This is the same request as in the block above, a default font of size 12. A cache entry
    // surviving from there would answer it with the old typeface.
    EXPECT_NE (juce::Font (12.0f).getTypefacePtr()->getName(), "Zurich BdEx BT") << "the font cache let the classic typeface go";
}

// Knobs: only 120 by 120 and 60 by 60 are drawn, the pointer follows p, and positions outside
// [0, 1] or NaN draw the nearest end frame.
TEST (ClassicLook, KnobsDrawOnlyAtTheirTwoSizes)
{
    ScopedDefaultLook<QoroLookAndFeel> look;
    struct Case
    {
        int width, height;
        bool drawn;
    };
    // The mixed sizes show that both sides must match, and 61 and 119 that there is no tolerance
    // and no scaling to a nearby size.
    for (auto c : { Case { 120, 120, true }, Case { 60, 60, true }, Case { 120, 60, false }, Case { 60, 120, false },
                    Case { 100, 100, false }, Case { 61, 61, false }, Case { 119, 119, false } })
    {
        PositionedSlider knob (0.5);
        knob.setSize (c.width, c.height);
        EXPECT_EQ (isClear (render (knob)), ! c.drawn) << c.width << " by " << c.height;
    }
}

TEST (ClassicLook, ThePointerFollowsThePositionAndStaysOnTheStrip)
{
    ScopedDefaultLook<QoroLookAndFeel> look;
    struct Size
    {
        // The two rows describe the same point at two scales: the reach halves with the side, from
        // 20 to 10.
        int side;
        float reach; // a point on the pointer, from the knob's centre
        float centre;
    };
    for (auto size : { Size { 120, 20.0f, 59.5f }, Size { 60, 10.0f, 30.0f } })
    {
        const auto pointerAt = [&] (double p, float angle) {
            PositionedSlider knob (p);
            knob.setSize (size.side, size.side);
            const auto image = render (knob);
            // Angles run clockwise from twelve o'clock. For p = 0.5 on the large knob, angle 0
            // gives (59.5, 39.5), so pixel (59, 39) straight above the centre is tested.
            const auto point = juce::Point<float> (size.centre, size.centre).getPointOnCircumference (size.reach, angle);
            return isPointer (image.getPixelAt ((int) point.x, (int) point.y));
        };
        // Three quarters of pi is 135 degrees either side of twelve o'clock, so the full travel is
        // 270 degrees, from lower left to lower right.
        const auto seven = -0.75f * juce::MathConstants<float>::pi, five = 0.75f * juce::MathConstants<float>::pi;
        EXPECT_TRUE (pointerAt (0.0, seven)) << size.side;
        // The opposite end must be free of cream, otherwise a knob that is light all over would
        // pass the check before it.
        EXPECT_FALSE (pointerAt (0.0, five)) << size.side;
        EXPECT_TRUE (pointerAt (1.0, five)) << size.side;
        EXPECT_FALSE (pointerAt (1.0, seven)) << size.side;
        EXPECT_TRUE (pointerAt (0.5, 0.0f)) << size.side;

        const auto frameOf = [&] (double p) {
            PositionedSlider knob (p);
            knob.setSize (size.side, size.side);
            return render (knob);
        };
        EXPECT_TRUE (sameImage (frameOf (1.2), frameOf (1.0))) << size.side;
        EXPECT_TRUE (sameImage (frameOf (-0.1), frameOf (0.0))) << size.side;
        EXPECT_TRUE (sameImage (frameOf (notANumber), frameOf (0.0))) << size.side;
        EXPECT_FALSE (sameImage (frameOf (1e-6), frameOf (0.0))) << size.side << ": the slightest turn shows frame 1";
    }

    // A real slider with an empty range gives NaN and shows frame 0.
    juce::Slider empty (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    empty.setSize (120, 120);
    // Start and end are equal, so the proportion comes to 0 / 0.
    empty.setRange (5.0, 5.0, 0.0);
    PositionedSlider atZero (0.0);
    atZero.setSize (120, 120);
    EXPECT_TRUE (sameImage (render (empty), render (atZero)));
}

TEST (ClassicLook, HalosShowOnlyWhileThePointerIsOver)
{
    ScopedDefaultLook<QoroLookAndFeel> look;
    struct Case
    {
        int side;
        juce::Colour fill;
        juce::Point<int> ring; // below the knob, between recess and edge
        juce::Colour expected; // transparent: no halo
    };
    // The green fill separates the sizes: the small knob has no halo for it, the large one shows
    // its single halo anyway.
    const Case cases[] = {
        { 60, juce::Colour (255, 0, 0), { 30, 52 }, juce::Colour (0xffff2020) },
        { 60, juce::Colour (0, 0, 255), { 30, 52 }, juce::Colour (0xff2060ff) },
        { 60, juce::Colour (180, 129, 208), { 30, 52 }, juce::Colour (180, 129, 208) },
        { 60, juce::Colour (0, 255, 0), { 30, 52 }, juce::Colours::transparentBlack },
        { 120, juce::Colour (0, 255, 0), { 59, 106 }, juce::Colour (0xffffc85a) }, // the large halo ignores the fill
    };
    for (auto& c : cases)
    {
        PositionedSlider knob (0.5);
        knob.setSize (c.side, c.side);
        knob.setColour (juce::Slider::rotarySliderFillColourId, c.fill);
        HoverWindow window (knob);

        // The pixel must be fully transparent while the pointer is away, so any alpha found later
        // comes from hovering.
        window.over (false);
        EXPECT_EQ (render (knob).getPixelAt (c.ring.x, c.ring.y).getAlpha(), 0) << c.side << " " << c.fill.toDisplayString (true);

        window.over (true);
        // Without this check the row that expects no halo would also pass if the pointer had never
        // arrived.
        ASSERT_TRUE (knob.isMouseOver (false));
        const auto pixel = render (knob).getPixelAt (c.ring.x, c.ring.y);
        if (c.expected.isTransparent())
        {
            EXPECT_EQ (pixel.getAlpha(), 0) << c.fill.toDisplayString (true);
            continue;
        }
        EXPECT_GT (pixel.getAlpha(), 40) << c.side << " " << c.fill.toDisplayString (true);
        // The halo is translucent, and reading back a colour stored multiplied by its alpha loses
        // precision: at alpha 41 one stored step is 255 / 41, about 6. A tolerance of 12 allows
        // roughly two such steps.
        EXPECT_NEAR (pixel.getRed(), c.expected.getRed(), 12) << c.fill.toDisplayString (true);
        EXPECT_NEAR (pixel.getGreen(), c.expected.getGreen(), 12) << c.fill.toDisplayString (true);
        EXPECT_NEAR (pixel.getBlue(), c.expected.getBlue(), 12) << c.fill.toDisplayString (true);
    }
}

// Faders: the cap's place follows p; the small fader's cap variant follows the thumb colour.
TEST (ClassicLook, FaderCapsSitWherePSaysAndHoverBrightensThem)
{
    ScopedDefaultLook<QoroLookAndFeel> look;

    struct Case
    {
        int height;
        juce::Colour thumb;
        double p;
        int capTop; // -1: no cap
    };
    // The cap's top is (1 - p) times the free travel. At height 96 that is 96 - 30 = 66, so p =
    // 0.5 gives 33; at 200 it is 200 - 60 = 140, giving 70. NaN sits at the bottom like 0. Green
    // has no small cap, but the large cap ignores the colour.
    const Case cases[] = {
        { 96, juce::Colour (0xffffff00), 0.0, 66 }, { 96, juce::Colour (0xffffff00), 1.0, 0 },
        { 96, juce::Colour (0xff0000ff), 0.5, 33 }, { 96, juce::Colour (0xff00ff00), 0.5, -1 },
        { 96, juce::Colour (0xffffff00), notANumber, 66 }, { 96, juce::Colour (0xffffff00), 1.2, 0 },
        { 200, juce::Colour (0xff00ff00), 0.5, 70 }, { 200, juce::Colour (0xff00ff00), 0.0, 140 },
        { 200, juce::Colour (0xff00ff00), 1.0, 0 }, { 200, juce::Colour (0xff00ff00), -0.1, 140 },
        { 200, juce::Colour (0xff00ff00), notANumber, 140 },
    };
    for (auto& c : cases)
    {
        PositionedSlider fader (c.p);
        fader.setSliderStyle (juce::Slider::LinearVertical);
        fader.setColour (juce::Slider::thumbColourId, c.thumb);
        // The widths are half those of the cap bitmaps, 50 and 80.
        fader.setSize (c.height == 96 ? 25 : 40, c.height);
        const auto image = render (fader);
        const auto capHeight = c.height == 96 ? 30 : 60;
        const auto x = fader.getWidth() / 2;
        if (c.capTop < 0)
        {
            EXPECT_TRUE (isClear (image)) << c.thumb.toDisplayString (true);
            continue;
        }
        EXPECT_EQ (image.getPixelAt (x, c.capTop + capHeight / 4).getAlpha(), 255) << c.height << " at " << c.p;
        EXPECT_EQ (image.getPixelAt (x, c.capTop + capHeight * 3 / 4).getAlpha(), 255) << c.height << " at " << c.p;
        // The rows just above and below the cap must be empty, which fixes its position to the
        // pixel: with a top of 33, rows 32 and 63 are clear. A cap touching an end of the fader
        // has no row to test there.
        if (c.capTop > 0)
        {
            EXPECT_EQ (image.getPixelAt (x, c.capTop - 1).getAlpha(), 0) << c.height << " at " << c.p;
        }
        if (c.capTop + capHeight < c.height)
        {
            EXPECT_EQ (image.getPixelAt (x, c.capTop + capHeight).getAlpha(), 0) << c.height << " at " << c.p;
        }
    }

    // Other styles draw nothing.
    PositionedSlider horizontal (0.5);
    horizontal.setSliderStyle (juce::Slider::LinearHorizontal);
    // A vertical fader of this very size draws the large cap, so the style alone explains the
    // empty image.
    horizontal.setSize (40, 200);
    EXPECT_TRUE (isClear (render (horizontal)));

    // Hover: the first variant's red cap and the large cap get brighter.
    for (int height : { 96, 200 })
    {
        PositionedSlider fader (0.5);
        fader.setSliderStyle (juce::Slider::LinearVertical);
        fader.setSize (40, height);
        HoverWindow window (fader);
        // A quarter of the way down the cap at p = 0.5: 33 + 7 = 40 on the small fader, 70 + 15 =
        // 85 on the large one.
        const auto capPixel = juce::Point<int> (20, height == 96 ? 33 + 7 : 70 + 15);

        window.over (false);
        const auto normal = render (fader).getPixelAt (capPixel.x, capPixel.y);
        window.over (true);
        const auto over = render (fader).getPixelAt (capPixel.x, capPixel.y);
        EXPECT_GT (over.getBrightness(), normal.getBrightness()) << height;
        if (height == 96)
        {
            EXPECT_GT (normal.getRed(), normal.getBlue() + 60) << "the look's yellow thumb picks the red cap";
        }
    }
}

TEST (ClassicLook, ComboBoxStatesShowTheirOwnLamp)
{
    ScopedDefaultLook<QoroLookAndFeel> look;
    juce::ComboBox box;
    box.setSize (224, 24);
    box.addItem ("48 kHz", 1);
    box.setSelectedId (1);
    HoverWindow window (box);

    const auto lampWith = [&] (bool down) {
        juce::Image image (juce::Image::ARGB, 224, 24, true);
        juce::Graphics g (image);
        // Calling the look directly lets the test set the pressed state without a click. Hover is
        // not a parameter, so it has to come from the box itself, which is why the pointer is
        // moved between calls.
        look->drawComboBox (g, 224, 24, down, 0, 0, 224, 24, box);
        return image.getPixelAt (9, 12);
    };
    window.over (false);
    const auto normal = lampWith (false);
    const auto downAway = lampWith (true);
    window.over (true);
    ASSERT_TRUE (box.isMouseOver (false));
    const auto over = lampWith (false);
    const auto down = lampWith (true);

    // Drawing at half size blends neighbouring bitmap pixels, so the lamp is compared with a small
    // tolerance rather than exactly.
    EXPECT_TRUE (near (normal, look->getBitmap (Bitmap::comboBox).getPixelAt (18, 24))) << normal.toDisplayString (true);
    EXPECT_TRUE (near (over, look->getBitmap (Bitmap::comboBoxOver).getPixelAt (18, 24))) << over.toDisplayString (true);
    EXPECT_TRUE (near (down, look->getBitmap (Bitmap::comboBoxDown).getPixelAt (18, 24))) << down.toDisplayString (true);
    EXPECT_EQ (downAway, down) << "pressed wins over hover";
    EXPECT_FALSE (near (normal, over, 30));
    EXPECT_FALSE (near (over, down, 30));
    EXPECT_FALSE (near (normal, down, 30));

    // The whole component: the bitmap behind the label, the text starting at x = 17.
    window.over (false);
    const auto image = render (box);
    // The label starts at x = 17, to the right of the lamp, so the complete component must show
    // exactly the pixel that the direct call drew.
    EXPECT_EQ (image.getPixelAt (9, 12), normal);
}

TEST (ClassicLook, ProgressBarFillsItsShareAndNothingWhenIndeterminate)
{
    QoroLookAndFeel look;
    // The bar keeps a reference to this variable, so it must be declared first and outlive the
    // bar. The drawing uses the progress passed to the call instead.
    double value = 0.0;
    juce::ProgressBar bar (value);

    const auto draw = [&] (double progress, const juce::String& text) {
        juce::Image image (juce::Image::ARGB, 204, 20, true);
        juce::Graphics g (image);
        look.drawProgressBar (g, bar, 204, 20, progress, text);
        return image;
    };
    const juce::Colour lit (0xffa468c5);

    // The bar has 2 pixels free on each side, leaving 200 of 204. Half is 100 pixels, x = 2 to
    // 101, so 102 is the first clear column.
    const auto half = draw (0.5, {});
    EXPECT_EQ (half.getPixelAt (2, 10), lit);
    EXPECT_EQ (half.getPixelAt (101, 10), lit);
    EXPECT_EQ (half.getPixelAt (102, 10).getAlpha(), 0);
    EXPECT_EQ (half.getPixelAt (50, 1).getAlpha(), 0) << "no background or outline";
    EXPECT_EQ (half.getPixelAt (50, 18).getAlpha(), 0);

    EXPECT_TRUE (isClear (draw (-1.0, {})));
    EXPECT_TRUE (isClear (draw (notANumber, {})));
    // Progress above 1 is held to the full 200 pixels and ends at x = 201 instead of running into
    // the margin.
    const auto over = draw (3.0, {});
    EXPECT_EQ (over.getPixelAt (201, 10), lit);
    EXPECT_EQ (over.getPixelAt (202, 10).getAlpha(), 0);

    // Text: white, without a bar when indeterminate.
    const auto text = draw (-1.0, "WORKING");
    bool white = false;
    for (int x = 0; x < 204 && ! white; ++x)
        for (int y = 0; y < 20 && ! white; ++y)
            white = text.getPixelAt (x, y) == juce::Colours::white;
    EXPECT_TRUE (white);
}

TEST (ClassicLook, ScrollBarCornersAreAQuarterOfItsBreadth)
{
    ScopedDefaultLook<QoroLookAndFeel> look;
    juce::ScrollBar bar (true);
    bar.setAutoHide (false);
    bar.setSize (13, 120);
    bar.setRangeLimits (0.0, 100.0);
    // The second argument is a length: the thumb covers 40 to 60 of 100, or pixels 48 to 72 of the
    // 120.
    bar.setCurrentRange (40.0, 20.0);
    const auto image = render (bar);

    // A corner of radius 3.25 covers (1, 1); the framework's radius of 6.5 would not.
    const auto corner = image.getPixelAt (1, 1);
    // The middle of pixel (1, 1) is 1.75 from the corner's centre on each axis, about 2.5 in all
    // and inside 3.25. With a radius of 6.5 it would be about 7.1 away and outside.
    EXPECT_GT (corner.getAlpha(), 200);
    EXPECT_NEAR (corner.getRed(), 0x39, 8) << "the track colour";
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha() < 128, true);

    const auto thumbTop = (int) bar.getHeight() * 40 / 100;
    // Ten pixels below the thumb's top, at y = 58, the sample is clear of its rounded ends.
    const auto thumb = image.getPixelAt (4, thumbTop + 10);
    EXPECT_GT (thumb.getBrightness(), 0.9f) << "the white thumb";
}
