/*
 * Paints sliders, buttons, toggles, meters, groups and tabs for one JUCE look. The constructor
 * prepares what the painters share: colours, typefaces, a noise tile, vector drawings and the
 * three band colours. Small helpers work out geometry and brightness as plain numbers, and the
 * draw methods turn these into pixels. Painters read a component's style number from its
 * properties at each paint. Rotary styles 7 and 8 are split between two methods: drawRotarySlider
 * leaves their ring empty and drawSliderMeter fills it from a level.
 */
#include "ui/look/KivLookAndFeel.h"

#include "ui/look/CustomColourIds.h"
#include "ui/look/FaderScale.h"
#include "ui/look/FittedText.h"
#include "ui/look/LookAssets.h"
#include "ui/look/OwnColourTable.h"
#include "ui/look/PainterProperties.h"
#include "ui/look/QoroModernLookAndFeel.h"
#include "ui/widgets/ModernSlider.h"

using namespace juce;

// Defines the singleton's holder, which must exist once in the program, so it belongs in a source
// file and not in the header.
JUCE_IMPLEMENT_SINGLETON (KivLookAndFeel)

namespace
{
constexpr float pi = MathConstants<float>::pi;

// The dot meter's thresholds in dB, one per ring dot.
constexpr std::array<float, KivLookAndFeel::numDots> meterThresholds {
    -59.0f, -53.0f, -47.0f, -41.0f, -35.0f, -29.0f, -23.0f, -20.0f, -17.0f, -14.0f,
    -11.0f, -9.5f,  -8.0f,  -6.5f,  -5.0f,  -3.5f,  -2.0f,  -0.5f,  0.0f
};

// The sweep of style 9: a bright head with a fading tail, walked round the ring.
constexpr std::array<float, 38> sweepTable { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.16f, 0.23f, 0.32f, 0.38f, 0.45f, 0.52f, 0.60f,
                                             0.72f, 1.0f, 0.80f, 0.59f, 0.45f, 0.32f, 0.16f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
// The starting place of each dot in sweepTable. The list reads the same from both ends, so the
// left and right halves of the ring light alike. The peak of the table is at index 20: at step 12
// the dots with offset 8 (1, 5, 13 and 17) are brightest, at step 20 the top dot with offset 0.
constexpr std::array<int, KivLookAndFeel::numDots> sweepOffsets { 6, 8, 10, 12, 10, 8, 6, 4, 2, 0, 2, 4, 6, 8, 10, 12, 10, 8, 6 };

/** The text box handed to sliders: the framework needs one for any slider with a text box,
    but this look shows none. It stays hidden, empty and transparent to the mouse whatever the
    slider does with it. */
class HiddenTextBox : public Label
{
public:
    HiddenTextBox()
    {
        setInterceptsMouseClicks (false, false);
        setVisible (false);
    }

    // Hiding again from inside the callback calls it a second time, but then isVisible() is false
    // and the recursion ends.
    void visibilityChanged() override
    {
        if (isVisible())
            setVisible (false);
    }

    // Clearing the text comes back here once with an empty string and stops. It must be done
    // without a notification, or the slider would take the empty text for a value typed by the
    // user.
    void textWasChanged() override
    {
        if (getText().isNotEmpty())
            setText ({}, dontSendNotification);
    }

    void paint (Graphics&) override {}
};
} // namespace

/** The shared measures of a knob drawn in (x, y, width, height). */
struct KivLookAndFeel::KnobFrame
{
    // The ring lies 10 px inside the given area and is sized by the shorter side. The radius is
    // one dot short of half the size, so whole dots stay inside the ring area. For 70 by 70 px:
    // ring 50, dot 2, radius 23. Below 20 px the size becomes 0 instead of negative.
    KnobFrame (int x, int y, int width, int height, float proportion, float startAngle, float endAngle)
    {
        ringArea = { (float) x + 10.0f, (float) y + 10.0f, (float) jmax (0, width - 20), (float) jmax (0, height - 20) };
        centreX = ringArea.getCentreX();
        centreY = ringArea.getCentreY();
        size = jmin (ringArea.getWidth(), ringArea.getHeight());
        dot = size / 25.0f;
        radius = size / 2.0f - dot;
        angle = startAngle + proportion * (endAngle - startAngle);
    }

    // Angles run clockwise from the top, 15 degrees a dot: dot 0 is at 225 degrees (lower left),
    // dot 9 at 360 (top) and dot 18 at 495, which is 135 (lower right). These places are fixed and
    // do not follow the slider's own start and end angles.
    Point<float> dotCentre (int i) const
    {
        const auto a = 5.0f * pi / 4.0f + (float) i * pi / 12.0f;
        return { centreX + std::sin (a) * radius, centreY - std::cos (a) * radius };
    }

    Rectangle<float> ringArea;
    float centreX, centreY, size, dot, radius, angle;
};

KivLookAndFeel::KivLookAndFeel()
{
    setColour (Slider::rotarySliderFillColourId, Colour (0xffffffff));
    setColour (Slider::rotarySliderOutlineColourId, Colour (0xff151515));
    setColour (Slider::thumbColourId, Colour (0xff757575));
    setColour (Slider::trackColourId, Colour (0xff09090c));
    setColour (Slider::textBoxOutlineColourId, Colour (0xffff0000));
    setColour (Slider::backgroundColourId, Colour (0xff757575));
    setColour (Slider::textBoxTextColourId, Colour (0xff757575));
    setColour (TextButton::buttonColourId, Colour (0xff09090c));
    setColour (TextButton::buttonOnColourId, Colour (0xffffffff));
    setColour (TextButton::textColourOffId, Colour (0xff3e3e3e));
    setColour (TextButton::textColourOnId, Colour (0xffffffff));
    setColour (ListBox::outlineColourId, Colour (0xffff0000));
    setColour (ScrollBar::thumbColourId, Colour (0xffbbbbdd));
    setColour (ScrollBar::backgroundColourId, Colour (0x00000000));
    setColour (ProgressBar::foregroundColourId, Colour (0xff797a7c));
    setColour (PopupMenu::backgroundColourId, Colour (0xff262626));
    setColour (PopupMenu::textColourId, Colour (0xffffffff));
    setColour (PopupMenu::headerTextColourId, Colour (0xff808080));
    setColour (PopupMenu::highlightedBackgroundColourId, Colour (0xff404040));
    setColour (PopupMenu::highlightedTextColourId, Colour (0xffffffff));
    setColour (TextEditor::focusedOutlineColourId, Colour (0xff262626));
    QoroModernLookAndFeel::setControlColours (*this, Colour (0xff737373));
    setColour (CustomColourIds::buttonFrameOffColourId, Colour (0xff0c0c0c));
    setColour (CustomColourIds::buttonFrameOnColourId, Colour (0xffffffff));

    OwnColourTable::fillUnset (*this, {
        { 0x2000000, 0xff262626 }, { 0x2000006, 0xff757575 }, { 0x2000001, 0xff262626 }, { 0x2000002, 0xff1b1b1b },
        { 0x2000003, 0xff4b4b4b }, { 0x2000004, 0xff2f3032 }, { 0x2000005, 0xff44484c }, { 0x2000007, 0xffffffff },
        { 0x2000008, 0xff797a7c }, { 0x2000009, 0x4f000000 }, { 0x200000a, 0xff262626 }, { 0x200000b, 0xffba0035 },
        { 0x200000c, 0xffdfdf30 }, { 0x2000101, 0xff262626 }, { 0x2000102, 0xff09090c }, { 0x2000103, 0xfff4494a },
        { 0x2000104, 0xffd4b730 }, { 0x2000105, 0xff3bb386 }, { 0x2000200, 0xff4b4b4b }, { 0x2000201, 0xff3bb386 },
        { 0x2000202, 0xffc99745 }, { 0x2000203, 0xff068fd3 }, { 0x2000204, 0xfffa005a }, { 0x2000205, 0xffffe500 },
        { 0x2000302, 0xff4eb38a },
    });

    setDefaultSansSerifTypefaceName ("OpenSans Regular");

    // The slots must match what faceFor returns. The two urania slots are filled from the Inter
    // assets, so a font asked for as "Urania Medium" is drawn with Inter Medium.
    typefaces[(size_t) Face::openSans] = Typeface::createSystemTypefaceFor (LookAssets::OpenSans_Regular_ttf, LookAssets::OpenSans_Regular_ttfSize);
    typefaces[(size_t) Face::uraniaMedium] = Typeface::createSystemTypefaceFor (LookAssets::Inter_Medium_otf, LookAssets::Inter_Medium_otfSize);
    typefaces[(size_t) Face::uraniaBold] = Typeface::createSystemTypefaceFor (LookAssets::Inter_Bold_otf, LookAssets::Inter_Bold_otfSize);

    // A tile of white pixels with a random alpha of 0 to 7 out of 255, laid over textured knob
    // caps as a faint grain. It is made once, so the grain does not flicker between repaints.
    noise = Image (Image::ARGB, 260, 260, true);
    {
        // This generator is shared and not thread-safe, so the look has to be created on the
        // message thread. The inner scope ends the pixel access before the image is used for
        // drawing.
        auto& random = Random::getSystemRandom();
        Image::BitmapData pixels (noise, Image::BitmapData::writeOnly);

        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                pixels.setPixelColour (x, y, Colour ((uint32) ((random.nextInt (8) << 24) + 0x00ffffff)));
    }

    // Loading gives null when the data can't be parsed, so drawRotarySlider tests the knob before
    // drawing it.
    knob = Drawable::createFromImageData (LookAssets::kiv_knob_svg, LookAssets::kiv_knob_svgSize);
    stripButton = Drawable::createFromImageData (LookAssets::kiv_strip_button_svg, LookAssets::kiv_strip_button_svgSize);

    // Only the outline is kept, so that the glyph can be filled with whatever colour the button is
    // painted in. If loading fails the path stays empty and drawButtonBackground leaves the glyph
    // out.
    if (auto glyph = Drawable::createFromImageData (LookAssets::kiv_button_glyph_svg, LookAssets::kiv_button_glyph_svgSize))
        buttonGlyph = glyph->getOutlineAsPath();

    scaleLabels = FaderScale::labels();
    infinityText = FaderScale::infinity();

    // Read back once, so later changes of these ids leave the bands alone.
    bandColours = { findColour (CustomColourIds::meterGreenColourId), findColour (CustomColourIds::meterYellowColourId),
                    findColour (CustomColourIds::meterRedColourId) };
}

KivLookAndFeel::~KivLookAndFeel()
{
    // The singleton's holder must forget this object however it is deleted, or getInstance() would
    // go on handing out a dangling pointer.
    clearSingletonInstance();
}

//==============================================================================
KivLookAndFeel::Face KivLookAndFeel::faceFor (const String& typefaceName)
{
    // Only the name decides, not the style flags: a bold font under any other name still gets Open
    // Sans, and so does the framework's default sans-serif name.
    if (typefaceName.contains ("Urania Medium"))
        return Face::uraniaMedium;
    if (typefaceName.contains ("Urania Bold"))
        return Face::uraniaBold;
    return Face::openSans;
}

Typeface::Ptr KivLookAndFeel::getTypefaceForFont (const Font& font)
{
    // A face that failed to load is null, and the base class then finds one in the usual way.
    if (auto face = typefaces[(size_t) faceFor (font.getTypefaceName())])
        return face;

    return LookAndFeel_V3::getTypefaceForFont (font);
}

// The part of a button that its shape is drawn in. The background and the text painter both call
// this with the same arguments, which keeps the text inside the drawn pill.
Rectangle<int> KivLookAndFeel::buttonBox (Rectangle<int> bounds, bool hasAspect, double aspect)
{
    const auto w = bounds.getWidth(), h = bounds.getHeight();

    // A button at least twice as wide as high keeps its whole area unless an aspect was set on it.
    // The height test also keeps the division from meeting zero.
    if (! hasAspect && h > 0 && (float) w / (float) h >= 2.0f)
        return bounds;

    // The shorter side counts as at least 35 px, so in a tiny button the box is larger than the
    // bounds and hangs over evenly. Aspect 1.5 in 60 by 40 gives 60 by 40; aspect 0.5 in 40 by 40
    // gives 40 by 20.
    const auto side = jmax (35, jmin (w, h));
    const auto boxW = aspect > 1.0 ? roundToInt (side * aspect) : side;
    const auto boxH = aspect > 1.0 ? side : roundToInt (side * aspect);
    return { bounds.getX() + (w - boxW) / 2, bounds.getY() + (h - boxH) / 2, boxW, boxH };
}

Rectangle<float> KivLookAndFeel::pillBounds (Rectangle<int> box)
{
    const auto w = box.getWidth(), h = box.getHeight();
    auto pw = w - 10, ph = h - 2;

    // Nearly square shapes become true circles: a 40 by 40 box gives 30 by 38, which differs by 8
    // and turns into 30 by 30. A 100 by 40 box gives 90 by 38 and stays a pill.
    if (std::abs (pw - ph) < 15)
        pw = ph = jmin (pw, ph);

    // An empty rectangle means there is no room for a shape; both callers test for it.
    if (pw <= 0 || ph <= 0)
        return {};

    // The half pixel puts the one-pixel outline on pixel centres, so its straight parts stay
    // sharp.
    return { (float) (box.getX() + (w - pw) / 2) + 0.5f, (float) (box.getY() + (h - ph) / 2) + 0.5f, (float) pw, (float) ph };
}

float KivLookAndFeel::textButtonFontHeight (int buttonHeight, double fontWeight) noexcept
{
    // A third of the button's height, but at least 16, with the weight added on top as extra
    // height. With weight 0 a 40 px button gets 16 and a 60 px button 19.8.
    return jmax (0.33f * (float) buttonHeight, 16.0f) + (float) fontWeight;
}

float KivLookAndFeel::dotValue (float proportion) noexcept
{
    return (float) std::round ((double) proportion * 144.0) / 8.0f;
}

// The brightness of each dot, 0 to 1, for a knob style and value. Styles without a case here get
// an all-dark ring.
std::array<float, KivLookAndFeel::numDots> KivLookAndFeel::dotProportions (int style, float proportion)
{
    std::array<float, numDots> lit {};
    const auto V = dotValue (proportion);

    // Shares one unit of light between the two dots around the value. With V = 4.25, dot 4 gets
    // 0.75 and passes 0.25 on to dot 5 through carry. The loop has to go upwards, since each dot
    // needs what the one before it left over.
    auto pointer = [&lit] (auto valueAt)
    {
        float carry = 0.0f;
        for (int i = 0; i < numDots; ++i)
        {
            const auto v = valueAt (i);
            if (v >= 0.0f && v < 1.0f)
            {
                lit[(size_t) i] = carry + 1.0f - v;
                carry = v;
            }
            else
            {
                lit[(size_t) i] = carry;
                carry = 0.0f;
            }
        }
    };

    switch (style)
    {
        case 3:
        {
            // A bar filled from dot 0. At V = 4.25 dots 0 to 4 are full and dot 5 is at 0.25. At V
            // = 4.75 the rounding lights dot 5 fully, the remainder is negative and dot 6 stays
            // dark.
            const auto n = (int) std::round (V);
            const auto f = V - (float) n;
            for (int i = 0; i < numDots; ++i)
                lit[(size_t) i] = i <= n ? 1.0f : (i == n + 1 ? jmax (0.0f, f) : 0.0f);
            break;
        }
        case 4:
        case 6:
            pointer ([V] (int i) { return V - (float) i; });
            break;
        case 5:
        {
            // The pointer and its mirror image about the top of the ring.
            const auto folded = V > 9.0f ? 18.0f - V : V;
            // For dots from 9 up the difference is reversed, so the light is split the other way
            // round. V = 4.25 gives 0.75 and 0.25 on dots 4 and 5, and the same on dots 14 and 13.
            // Near the top both halves meet: at 8.5 dot 9 receives 0.5 from each side and is full.
            pointer ([folded] (int i) { return i < 9 ? folded - (float) i : (float) (18 - i) - folded; });
            break;
        }
        case 9:
        {
            // The value picks one of 38 steps, 0 to 37. Offset plus step is at most 12 + 37 = 49,
            // so taking off 38 once is enough to wrap round the table.
            const auto k = roundToInt (proportion * 37.0f);
            for (int i = 0; i < numDots; ++i)
            {
                auto index = sweepOffsets[(size_t) i] + k;
                if (index >= 38)
                    index -= 38;
                lit[(size_t) i] = sweepTable[(size_t) jlimit (0, 37, index)];
            }
            break;
        }
        default:
            break;
    }

    return lit;
}

int KivLookAndFeel::litMeterDots (float levelDb) noexcept
{
    // The thresholds rise, so counting stops at the first one above the level: -20 dB lights 8
    // dots, anything under -59 dB none, and 0 dB or more all of them.
    int lit = 0;
    while (lit < numDots && levelDb >= meterThresholds[(size_t) lit])
        ++lit;
    return lit;
}

float KivLookAndFeel::arcMeterFraction (float levelDb) noexcept
{
    // Linear in dB over a range of 66: -66 dB and below give 0, -33 dB gives 0.5, 0 dB and above
    // give 1.
    return jlimit (0.0f, 1.0f, (levelDb + 66.0f) / 66.0f);
}

// Places the scale's labels along a fader and marks those level with or below the thumb. Each
// entry keeps its index in the full scale, because on short faders labels are left out and a place
// in the result would no longer match the texts.
std::vector<KivLookAndFeel::FaderLabel> KivLookAndFeel::faderLabels (int y, int height, float thumbCentreY)
{
    std::vector<FaderLabel> labels;
    bool highlighted = false;
    const auto r = (double) thumbRadius;

    for (int i = 0; i < FaderScale::numLabels; ++i)
    {
        // The lowest label (position 0) lies one thumb radius above the bottom, and the others
        // rise from there over height - 22 px.
        const auto labelY = (int) (((double) height - r) - (double) (height - 22) * FaderScale::positions[(size_t) i]) + y;

        // The labels come from top to bottom, so once one is reached by the thumb, with 2 px of
        // tolerance, the flag stays on for the rest. Hidden labels take part in this test too.
        if (thumbCentreY <= (float) (labelY + 2))
            highlighted = true;

        if (FaderScale::isLabelShown (i, height))
            labels.push_back ({ i, labelY, highlighted });
    }

    return labels;
}

Rectangle<int> KivLookAndFeel::groupTitleArea (const String& text, int width, int height)
{
    auto top = 10, titleHeight = 14;

    // A title with a line break gets a taller box, placed from the middle of the group: for a
    // height of 100 it starts at 36, or at 22 when the text contains "clock" in any case. Other
    // titles stay at the top.
    if (text.contains ("\n"))
    {
        top = (int) ((float) height / 2.0f - 14.0f);
        titleHeight = 35;

        if (text.containsIgnoreCase ("clock"))
            top -= 14;
    }

    return { 15, top, width - 15, titleHeight };
}

//==============================================================================
void KivLookAndFeel::drawButtonBackground (Graphics& g, Button& button, const Colour& colour, bool, bool)
{
    const auto props = PainterProperties::read (button);
    const auto box = buttonBox (button.getLocalBounds(), button.getProperties().contains (PainterProperties::aspect),
                                props.aspectValue);
    const auto x = (float) box.getX(), y = (float) box.getY();
    const auto w = (float) box.getWidth(), h = (float) box.getHeight();

    // Style 1 puts a circle in the lower half of the button, and drawIlluminatedButtonText writes
    // its caption in the upper part.
    if (props.styleValue == 1)
    {
        const auto d = jmin (h / 2.0f, w);
        const Rectangle<float> circle (x + (w - d) / 2.0f, y + h / 2.0f + (h / 2.0f - d) / 2.0f, d, d);

        g.setColour (button.findColour (CustomColourIds::outlineColourId));
        // Three quarters of the height is the middle of the circle. The lines to connected
        // neighbours begin a full diameter from its centre, which leaves half a diameter of gap
        // beside the edge.
        const auto lineY = y + 0.75f * h;
        if (button.isConnectedOnRight())
            g.drawLine (x + w / 2.0f + d, lineY, w, lineY, 1.0f);
        if (button.isConnectedOnLeft())
            g.drawLine (0.0f, lineY, x + w / 2.0f - d, lineY, 1.0f);

        g.setColour (button.findColour (TextButton::buttonColourId));
        g.fillEllipse (circle);

        if (! buttonGlyph.isEmpty())
        {
            const auto side = 0.23f * h;
            g.setColour (colour);
            g.fillPath (buttonGlyph, buttonGlyph.getTransformToScaleToFit (
                                         Rectangle<float> (side, side).withCentre (circle.getCentre()), true));
        }
        return;
    }

    const auto pill = pillBounds (box);
    if (pill.isEmpty())
        return;

    // The fill is the same in every state; the colour passed in shows only in the outline. The
    // mouse-over and mouse-down flags are not used.
    g.setColour (button.findColour (CustomColourIds::buttonFrameOffColourId));
    g.fillRoundedRectangle (pill, pill.getHeight() / 2.0f);
    g.setColour (colour);
    g.drawRoundedRectangle (pill, pill.getHeight() / 2.0f, 1.0f);
}

Font KivLookAndFeel::getTextButtonFont (TextButton& button, int buttonHeight)
{
    return Font (textButtonFontHeight (buttonHeight, PainterProperties::read (button).fontWeightValue), Font::plain);
}

void KivLookAndFeel::drawIlluminatedButtonText (Graphics& g, IlluminatedButton& button, Colour textColour, bool)
{
    const auto props = PainterProperties::read (button);

    if (props.ignoreTextValue)
        return;

    const auto w = button.getWidth(), h = button.getHeight();

    if (props.styleValue == 1)
    {
        // The caption's area is as high as its font: at 60 px both are 21, which ends above the
        // circle that starts at half height.
        g.setFont (Font (0.35f * (float) h));
        g.setColour (Colour (0xff808080));
        g.drawFittedText (button.getButtonText(), 0, 0, w, jmax (0, h - (int) (0.65f * (float) h)),
                          Justification::centredTop, 1);
        return;
    }

    const auto font = getTextButtonFont (button, h);
    // The indents shrink with the button so that small ones keep some text area. For 100 by 40 px
    // and a 16 px font they are 4 and 10, which leaves 80 by 32. A width used up by the indents
    // means no text at all.
    const auto yIndent = jmin (4, (int) (0.3f * (float) h));
    const auto leftIndent = jmin (jmin (w, h) / 4, roundToInt (0.6f * font.getHeight()));

    if (w - 2 * leftIndent <= 0)
        return;

    const Rectangle<int> area (leftIndent, yIndent, w - 2 * leftIndent, h - 2 * yIndent);
    const auto& text = button.getButtonText();
    g.setColour (textColour);

    // A text that stays on one line (no break, and one word or no room for two lines) is kept
    // inside the pill or circle, clear of its rounded ends, with the font made smaller as far
    // as it takes.
    const auto pill = pillBounds (buttonBox (button.getLocalBounds(), button.getProperties().contains (PainterProperties::aspect),
                                             props.aspectValue));
    const bool oneLine = ! text.containsAnyOf ("\r\n") && (area.getHeight() < 16 || ! text.trim().containsAnyOf (" -\t"));
    if (! pill.isEmpty() && oneLine)
    {
        const auto line = textLineInPill (font, text, pill, (float) area.getWidth());
        g.setFont (line.font);
        // The line is centred on the pill, not on the indented area, and takes the width that was
        // found free at the ink's height.
        FittedText::drawLine (g, text, area.toFloat().withWidth (line.width).withX (pill.getCentreX() - line.width / 2.0f),
                              Justification::centred);
        return;
    }

    g.setFont (font);
    g.drawFittedText (text, area, Justification::centred, 2);
}

// Finds the largest scale, up to 1, at which the squashed text clears the pill's round ends, and
// the width it may then use. It measures the drawn ink and not the font's line box, so low letters
// may come closer to the ends.
KivLookAndFeel::PillTextLine KivLookAndFeel::textLineInPill (const Font& font, const String& text, Rectangle<float> pill,
                                                             float availableWidth)
{
    constexpr float margin = 3.0f; // between the ink and the outline

    GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text.trim(), 0.0f, 0.0f);
    Path outline;
    glyphs.createPath (outline);
    const auto ink = outline.getBounds();

    // The line is centred on its box, whose middle lies between the ascent above the baseline
    // and the descent below it; the ink's reach from that middle scales with the font.
    const auto middle = (font.getDescent() - font.getAscent()) / 2.0f;
    // The larger of the two distances counts, since the ink may reach further on one side of the
    // middle than on the other.
    const auto reach = jmax (std::abs (ink.getY() - middle), std::abs (ink.getBottom() - middle));
    const auto squashed = ink.getWidth() * Font::getDefaultMinimumHorizontalScaleFactor();
    const auto radius = pill.getHeight() / 2.0f - margin;
    // The length of the pill between its round ends; for a circle it is 0 and only the chord is
    // left.
    const auto straight = pill.getWidth() - pill.getHeight();

    // The width free at the ink's top and bottom when the font is scaled by s.
    const auto roomAt = [&] (float s) {
        // Pythagoras in the round ends: a 90 by 38 pill has radius 16 inside the margin and 52 px
        // of straight part, so ink reaching 8 px from the middle has 52 + 2 * 13.86 = 79.7 px.
        const auto r = reach * s;
        return straight + 2.0f * std::sqrt (jmax (0.0f, radius * radius - r * r));
    };

    const auto fits = [&] (float s) { return squashed * s <= jmin (availableWidth, roomAt (s)); };

    auto scale = 1.0f;
    if (! fits (1.0f))
    {
        // A larger scale widens the text and narrows the room, so there is a single turning point
        // and halving finds it. The low end always fits or is still 0, and after 16 rounds it is
        // within 1/65536 of the limit.
        auto low = 0.0f, high = 1.0f;
        for (int i = 0; i < 16; ++i)
        {
            const auto mid = (low + high) / 2.0f;
            (fits (mid) ? low : high) = mid;
        }
        // If no tried scale fitted, low is still 0; the floor avoids a font of zero height.
        scale = jmax (0.01f, low);
    }

    return { font.withHeight (font.getHeight() * scale), jmin (availableWidth, roomAt (scale)) };
}

void KivLookAndFeel::drawToggle (Graphics& g, ToggleButton& button, Colour circleColour, bool highlighted)
{
    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    const auto d = 0.88f * h;
    const auto top = 0.125f * h;
    auto x = (w - 1.0f) - d;

    // With text the circle sits at the right edge; without text, halving the offset centres it.
    if (button.getButtonText().isEmpty())
        x *= 0.5f;

    g.setColour (circleColour);
    g.fillEllipse (x, top, d, d);

    if (button.getToggleState() || highlighted)
    {
        // The dot is half the circle's size: solid when on, half transparent when the mouse is
        // over a button that is off. Its colour is asked of the look, so a colour set on one
        // button has no effect here.
        const auto dotColour = findColour (CustomColourIds::productToggleColourId);
        g.setColour (button.getToggleState() ? dotColour : dotColour.withAlpha (0.5f));
        g.fillEllipse (x + d / 4.0f, top + d / 4.0f, d / 2.0f, d / 2.0f);
    }

    g.setColour (button.findColour (ToggleButton::textColourId).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    g.setFont (Font (0.75f * h).withExtraKerningFactor (0.1f));
    // Keeps the text off the circle: at 100 by 20 px the circle starts near 81 and the text, 70 px
    // wide from x = 2, ends at 72.
    const auto textWidth = jmax (0, jmax (0, (int) w - roundToInt (d) - 10) - 2);
    g.drawFittedText (button.getButtonText(), 2, 0, textWidth, (int) h, Justification::centredLeft, 10);
}

void KivLookAndFeel::drawToggleButton (Graphics& g, ToggleButton& button, bool highlighted, bool)
{
    drawToggle (g, button, Colours::black, highlighted);
}

void KivLookAndFeel::drawModernToggleButton (Graphics& g, ModernToggleButton& toggle, Colour colour, bool highlighted)
{
    drawToggle (g, toggle, colour, highlighted);
}

void KivLookAndFeel::drawComboBox (Graphics& g, int width, int height, bool, int, int, int, int, ComboBox& box)
{
    QoroModernLookAndFeel::drawComboBoxShape (g, width, height, box);
}

//==============================================================================
void KivLookAndFeel::drawLinearSliderBackground (Graphics& g, int x, int y, int width, int height, float, float, float,
                                                 Slider::SliderStyle, Slider& slider)
{
    // A round-ended track as wide as the thumb. The positions and the style argument are ignored;
    // the slider itself is asked whether it is vertical.
    const auto r = (float) thumbRadius;
    g.setColour (slider.findColour (Slider::trackColourId));

    if (slider.isVertical())
        g.fillRoundedRectangle ((float) x + (float) width / 2.0f - r, (float) y, 2.0f * r, (float) height, r);
    else
        g.fillRoundedRectangle ((float) x, (float) y + (float) height / 2.0f - r, (float) width, 2.0f * r, r);
}

void KivLookAndFeel::drawFaderScale (Graphics& g, int x, int y, int width, int height, float thumbCentre, Slider& slider)
{
    const auto r = (float) thumbRadius;
    // Ticks end at the track's left edge. The texts are right-aligned in the column from 0 to lx,
    // and each tick starts 4 px after it.
    const auto tickEnd = (float) width / 2.0f + (float) x - r;
    const auto lx = tickEnd - r;
    const auto normal = slider.findColour (CustomColourIds::secondaryTextColourId);
    const auto lit = slider.findColour (CustomColourIds::productTextColourId);

    for (const auto& label : faderLabels (y, height, thumbCentre))
    {
        g.setColour (label.highlighted ? lit : normal);
        g.setFont (Font (label.index == FaderScale::numLabels - 1 ? 19.0f : 11.0f));
        g.drawLine (lx + 4.0f, (float) label.y, tickEnd, (float) label.y, 1.0f);
        // A narrow fader (the talkback strip's) leaves a column too narrow for "+6" or "10":
        // the label is squashed or made smaller rather than cut to its first character.
        FittedText::drawLine (g, scaleLabels[label.index], Rectangle<float> (0.0f, (float) label.y - 5.5f, lx, 11.0f),
                              Justification::centredRight);
    }
}

void KivLookAndFeel::drawLinearSlider (Graphics& g, int x, int y, int width, int height, float sliderPos,
                                       float minSliderPos, float maxSliderPos, Slider::SliderStyle style, Slider& slider)
{
    drawLinearSliderBackground (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);

    const auto r = (float) thumbRadius;
    const auto d = 2.0f * r;
    float thumbX, thumbY;

    if (slider.isVertical())
    {
        // The position is given over the full length, but the thumb's top edge may only move over
        // the length less its diameter. Position y gives y, and y + height gives y + height - d,
        // so the thumb never leaves the track. A zero height would divide by zero.
        thumbY = height > 0 ? (sliderPos - (float) y) / (float) height * ((float) height - d) + (float) y : (float) y;
        thumbX = (float) x + (float) width / 2.0f - r;
        drawFaderScale (g, x, y, width, height, thumbY + r, slider);
    }
    else
    {
        thumbX = width > 0 ? (sliderPos - (float) x) / (float) width * ((float) width - d) + (float) x : (float) x;
        thumbY = (float) y + (float) height / 2.0f - r;
        drawFaderScale (g, x, y, width, height, thumbX + r, slider);
    }

    auto thumb = slider.findColour (Slider::thumbColourId);
    if (slider.isMouseOverOrDragging())
        thumb = thumb.brighter (0.25f);

    // The thumb is painted after the track and the scale so that it covers them; the black line
    // marks its middle.
    g.setColour (thumb);
    g.fillEllipse (thumbX, thumbY, d, d);
    g.setColour (Colours::black);
    g.drawLine (thumbX, thumbY + r, thumbX + d, thumbY + r, 1.0f);
}

void KivLookAndFeel::drawCustomScaledFader (Graphics& g, int width, int height, CustomScaledFader& fader)
{
    // Only the track is drawn here. The zeros stand in for positions that the background painter
    // does not read.
    drawLinearSliderBackground (g, 0, 0, width, height, 0.0f, 0.0f, 0.0f, Slider::LinearVertical, fader);
}

Label* KivLookAndFeel::createSliderTextBox (Slider&)
{
    // The slider takes ownership of the returned label.
    return new HiddenTextBox();
}

Slider::SliderLayout KivLookAndFeel::getSliderLayout (Slider& slider)
{
    Slider::SliderLayout layout;
    layout.textBoxBounds = slider.getLocalBounds();
    layout.sliderBounds = slider.getLocalBounds();

    // Linear sliders lose 14 px at the top and up to 30 at the bottom: 200 px leave a fader of
    // 156. The shortened height is what decides on the labels, so the full scale needs a slider of
    // more than 294 px.
    if (! slider.isRotary())
    {
        auto& b = layout.sliderBounds;
        b.removeFromTop (14);
        b.removeFromBottom (14);
        b.removeFromBottom (jmin (16, b.getHeight()));
    }

    return layout;
}

//==============================================================================
void KivLookAndFeel::drawDotRing (Graphics& g, const KnobFrame& k, const std::array<float, numDots>& lit, Colour dim,
                                  Colour fill)
{
    for (int i = 0; i < numDots; ++i)
    {
        // Brightness becomes a mix of the two colours: 0 is the dim colour, 1 the fill.
        g.setColour (dim.interpolatedWith (fill, jlimit (0.0f, 1.0f, lit[(size_t) i])));
        g.fillEllipse (Rectangle<float> (k.dot, k.dot).withCentre (k.dotCentre (i)));
    }
}

// Draws the ring first and then the cap on top. Styles 3 to 9 have dots or leave the ring to the
// meter, and the others have an arc; styles 0 and 2 fill the arc from the top, the rest from the
// start angle.
void KivLookAndFeel::drawRotarySlider (Graphics& g, int x, int y, int width, int height, float proportion,
                                       float startAngle, float endAngle, Slider& slider)
{
    const KnobFrame k (x, y, width, height, proportion, startAngle, endAngle);
    const auto style = PainterProperties::read (slider).styleValue;
    auto* modern = dynamic_cast<ModernSlider*> (&slider);
    const auto dim = slider.findColour (Slider::rotarySliderOutlineColourId).withMultipliedBrightness (1.2f);
    const auto fill = modern != nullptr ? modern->getFillColour() : slider.findColour (Slider::rotarySliderFillColourId);

    g.setFont (Font (12.0f));

    const bool dotted = style >= 3 && style <= 9;
    if (! dotted)
    {
        g.setColour (slider.findColour (Slider::textBoxTextColourId));
        if (style == 0)
        {
            const auto labelY = k.centreY + k.size / 2.0f;
            g.drawText ("L", Rectangle<float> ((float) x + 10.0f, labelY, 12.0f, 12.0f), Justification::centredRight, false);
            g.drawText ("R", Rectangle<float> (k.ringArea.getRight() - 12.0f, labelY, 12.0f, 12.0f),
                        Justification::centredLeft, false);
        }
        else if (style == 2)
        {
            const auto labelY = k.centreY + k.radius;
            g.drawText ("-6", Rectangle<float> (k.centreX - k.radius, labelY, 12.0f, 12.0f), Justification::centredRight, false);
            g.drawText ("+6", Rectangle<float> (k.centreX + k.radius - 12.0f, labelY, 12.0f, 12.0f),
                        Justification::centredLeft, false);
        }

        const PathStrokeType stroke (k.size / 20.0f, PathStrokeType::curved, PathStrokeType::butt);
        Path background;
        background.addCentredArc (k.centreX, k.centreY, k.radius, k.radius, 0.0f, startAngle, endAngle, true);
        g.setColour (dim);
        g.strokePath (background, stroke);

        const bool bipolar = style == 0 || style == 2;
        const auto origin = bipolar ? 0.0f : startAngle;
        Path value;
        // A short mark of 0.04 radians at the origin keeps something visible when the value sits
        // exactly there and its arc has no length.
        value.addCentredArc (k.centreX, k.centreY, k.radius, k.radius, 0.0f, origin - 0.02f, origin + 0.02f, true);
        // The extra turn of pi makes this arc run from the value's angle to 2 pi, the top. With
        // the usual rotary range, centred on 2 pi, an angle of 1.5 pi fills the left quarter, and
        // angles beyond 2 pi fill to the right.
        if (bipolar)
            value.addCentredArc (k.centreX, k.centreY, k.radius, k.radius, pi, k.angle - pi, pi, true);
        else
            value.addCentredArc (k.centreX, k.centreY, k.radius, k.radius, 0.0f, startAngle, k.angle, true);
        g.setColour (fill);
        g.strokePath (value, stroke);
    }
    else if (style != 7 && style != 8)
    {
        drawDotRing (g, k, dotProportions (style, proportion), dim, fill);
    }

    auto body = modern != nullptr ? modern->getBackgroundColour() : slider.findColour (Slider::backgroundColourId);
    if (slider.isEnabled() && slider.isMouseOverOrDragging())
        body = body.brighter (0.25f);

    const auto capSide = 0.6f * k.size;
    const auto cap = Rectangle<float> (capSide, capSide).withCentre ({ k.centreX, k.centreY });

    if (! isTexturedKnob (style))
    {
        g.setColour (body);
        g.fillEllipse (cap);

        // Keeps the pointer inside the cap: for a ring of 50 px it reaches 14.4 px from the centre
        // while the cap's radius is 15.
        const auto reach = 0.625f * k.radius;
        Path pointer;
        pointer.addRectangle (-1.0f, -reach, 2.0f, (float) PainterProperties::read (slider).ptrValue * reach);
        g.setColour (dim);
        // The pointer is built upright around the origin, so it has to be turned before it is
        // moved to the centre; the other order would swing it round the component's corner.
        g.fillPath (pointer, AffineTransform::rotation (k.angle).translated (k.centreX, k.centreY));
        return;
    }

    if (knob != nullptr)
        knob->drawWithin (g, k.ringArea.reduced (3.0f * k.dot), RectanglePlacement::centred, 1.0f);

    // The saved state confines the rotation and the image fill to this block. Turning a circle
    // changes nothing but its grain, which therefore follows the value, except in styles 7 and 9,
    // where it stands still.
    Graphics::ScopedSaveState state (g);
    const auto rotation = (style == 7 || style == 9) ? 0.0f : k.angle;
    g.addTransform (AffineTransform::rotation (rotation, k.centreX, k.centreY));
    g.setTiledImageFill (noise, 0, 0, 1.0f);
    g.fillEllipse (cap);
}

void KivLookAndFeel::drawSliderMeter (Graphics& g, int x, int y, int width, int height, float levelDb, float startAngle,
                                      float endAngle, Slider& slider)
{
    // The proportion is 0 because a meter uses only the ring's measures, not the pointer angle.
    const KnobFrame k (x, y, width, height, 0.0f, startAngle, endAngle);
    const auto style = PainterProperties::read (slider).styleValue;
    auto* modern = dynamic_cast<ModernSlider*> (&slider);
    const auto dim = slider.findColour (Slider::rotarySliderOutlineColourId).withMultipliedBrightness (1.2f);
    const auto fill = modern != nullptr ? modern->getFillColour() : slider.findColour (Slider::rotarySliderFillColourId);

    if (style == 7)
    {
        std::array<float, numDots> lit {};
        const auto count = litMeterDots (levelDb);
        for (int i = 0; i < count; ++i)
            lit[(size_t) i] = 1.0f;
        drawDotRing (g, k, lit, dim, fill);
        return;
    }

    if (style != 8)
        return;

    const auto span = endAngle - startAngle;
    // All lengths here carry the sign of the span, so the arc also works when the end angle lies
    // before the start angle.
    const auto litSpan = span * arcMeterFraction (levelDb);
    const PathStrokeType stroke (k.size / 20.0f, PathStrokeType::curved, PathStrokeType::butt);

    Path background;
    background.addCentredArc (k.centreX, k.centreY, k.radius, k.radius, 0.0f, startAngle, endAngle, true);
    g.setColour (dim);
    g.strokePath (background, stroke);

    float bandStart = 0.0f;
    for (size_t band = 0; band < bandColours.size(); ++band)
    {
        const auto bandEnd = span * FaderScale::bandLimits[band];
        // Multiplying by the sign allows one comparison for both directions. At -6 dB the fraction
        // is 0.909: green runs to 0.579, yellow to 0.831 and red stops at 0.909. At -66 dB no band
        // is drawn.
        if (bandStart * (span >= 0 ? 1.0f : -1.0f) < litSpan * (span >= 0 ? 1.0f : -1.0f))
        {
            const auto end = span >= 0 ? jmin (bandEnd, litSpan) : jmax (bandEnd, litSpan);
            Path arc;
            arc.addCentredArc (k.centreX, k.centreY, k.radius, k.radius, 0.0f, startAngle + bandStart, startAngle + end, true);
            g.setColour (bandColours[band]);
            g.strokePath (arc, stroke);
        }
        bandStart = bandEnd;
    }
}

// Compares what would be painted, not the levels, so that a change without visible effect can be
// told apart: -40 and -38 dB both light four dots. It has to follow the same styles and helpers as
// drawSliderMeter.
bool KivLookAndFeel::sliderMeterDiffers (float levelDb, float otherLevelDb, Slider& slider)
{
    switch (PainterProperties::read (slider).styleValue)
    {
        case 7: return litMeterDots (levelDb) != litMeterDots (otherLevelDb);
        case 8: return arcMeterFraction (levelDb) != arcMeterFraction (otherLevelDb);
        default: return false; // no meter drawn
    }
}

//==============================================================================
void KivLookAndFeel::drawModernMeter (Graphics& g, ModernMeterComponent& meter, Image&, int levelPixels, int)
{
    const bool horizontal = meter.getOrientation() == ModernMeterComponent::horizontal;
    const auto length = horizontal ? meter.getWidth() : meter.getHeight();
    // Starts as the whole meter and loses each lit piece from its low end, so what is left after
    // the loop is the unlit part. With 200 px and a level of 150, green takes 115, yellow 35, and
    // 50 remain.
    auto rest = meter.getLocalBounds();
    int start = 0;

    for (size_t band = 0; band < bandColours.size(); ++band)
    {
        const auto end = (int) ((float) length * FaderScale::bandLimits[band]);

        if (start < levelPixels)
        {
            const auto piece = jmin (end, levelPixels) - start;
            g.setColour (bandColours[band]);
            g.fillRect (horizontal ? rest.removeFromLeft (piece) : rest.removeFromBottom (piece));
        }

        start = end;
    }

    g.setColour (meter.findColour (CustomColourIds::meterSegmentColourId));
    g.fillRect (rest);
}

void KivLookAndFeel::drawHistoryMeter (Graphics& g, const HistoryMeter::History& history, HistoryMeter& meter)
{
    QoroModernLookAndFeel::drawHistoryLines (g, history, meter.getWidth(), meter.getHeight(),
                                             meter.findColour (CustomColourIds::darkBackgroundColourId), &bandColours);
}

void KivLookAndFeel::drawCombinedMeterClipIndicator (Graphics& g, ModernCombinedMeterComponent& meter, Rectangle<int> area,
                                                     bool clipping)
{
    // The background goes over everything first, then the indicator on top. The clip colour is
    // looked up at each paint, unlike the band colours kept from construction.
    g.fillAll (meter.findColour (CustomColourIds::meterBackgroundColourId));
    g.setColour (findColour (clipping ? CustomColourIds::meterRedColourId : CustomColourIds::meterSegmentColourId));
    g.fillRect (area);
}

void KivLookAndFeel::drawChannelIndicatorColour (Graphics& g, ChannelIndicatorColour&, const ColourGradient&, Colour colour,
                                                 int width)
{
    g.setColour (colour);
    g.fillRect (1, 1, width, 10);
}

Rectangle<int> KivLookAndFeel::getChannelStripButtonArea (bool mono, Rectangle<int> area)
{
    // The button takes the upper left part of a square in the bottom right corner, which leaves 6
    // px free to its right and below: in a mono area of 100 by 100 it is 18 by 18 at (76, 76).
    // Smaller areas limit both sizes.
    const auto s = mono ? 24 : 31;
    const auto part = mono ? 18 : 25;
    const auto w = jmin (s, area.getWidth()), h = jmin (s, area.getHeight());
    const Rectangle<int> corner (area.getRight() - w, area.getBottom() - h, w, h);
    return corner.withSize (jmin (part, w), jmin (part, h));
}

//==============================================================================
void KivLookAndFeel::drawGroup (bool fill, Graphics& g, int width, int height, const String& text, Component* group)
{
    if (fill)
    {
        g.setColour (findColour (CustomColourIds::backgroundColourId));
        g.fillRoundedRectangle (7.0f, 5.0f, (float) jmax (0, width - 14), (float) jmax (0, height - 10), 10.0f);
    }

    // The family name matters: faceFor picks the medium face by it. The point height is set last
    // and replaces the height given before.
    const auto font = Font ("Urania Medium", 14.0f, Font::plain).withExtraKerningFactor (0.1f).withPointHeight (14.0f);
    g.setFont (font);
    // Without a group component the text colour comes from the look itself.
    g.setColour (group != nullptr ? group->findColour (GroupComponent::textColourId) : findColour (GroupComponent::textColourId));
    g.drawFittedText (text, groupTitleArea (text, width, height), Justification::left, 3);
}

void KivLookAndFeel::drawModernGroupComponent (bool fill, Graphics& g, int width, int height, const String& text,
                                               const Justification&, ModernGroupComponent& group)
{
    drawGroup (fill, g, width, height, text, &group);
}

void KivLookAndFeel::drawGroupComponentOutline (Graphics& g, int width, int height, const String& text,
                                                const Justification&, GroupComponent& group)
{
    drawGroup (true, g, width, height, text, &group);
}

int KivLookAndFeel::getTabButtonBestWidth (TabBarButton& button, int)
{
    auto& bar = button.getTabbedButtonBar();
    // Tabs share the bar evenly, and the requested depth is ignored. Whole-number division may
    // leave a few pixels over: 100 px for 3 tabs gives 33 each. An empty bar counts as one tab to
    // avoid dividing by zero.
    return bar.getWidth() / jmax (1, bar.getNumTabs());
}

void KivLookAndFeel::drawTabButton (TabBarButton& button, Graphics& g, bool isMouseOver, bool isMouseDown)
{
    QoroModernLookAndFeel::drawTabButtonShape (g, button, isMouseOver, isMouseDown, Font ("Urania Medium", 12.0f, Font::plain),
                                               Colour (0xff808080).darker (0.4f));
}

void KivLookAndFeel::drawProgressBar (Graphics& g, ProgressBar& bar, int width, int height, double progress,
                                      const String& textToShow)
{
    static const Colour outline = findColour (CustomColourIds::outlineColourId);
    static const Colour fill = bar.findColour (ProgressBar::foregroundColourId);
    QoroModernLookAndFeel::drawProgressBarShape (g, width, height, progress, textToShow, fill, outline);
}
