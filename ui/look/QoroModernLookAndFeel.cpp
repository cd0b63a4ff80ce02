/*
 * Paints the controls of the modern look, such as buttons, faders, knobs, meters and tabs, from
 * paths, gradients and colours looked up by id. The constructor fills the colour table, loads the
 * embedded typefaces and builds the scale labels, which the painters and the font lookup read
 * later. Placement comes from small functions of plain numbers, such as knobGeometry, ringFor and
 * faderCapCentre, kept apart from the drawing. A fader is painted in two parts:
 * drawCustomScaledFader draws ticks, labels and slot, drawLinearSlider the track and cap. A level
 * meter needs prepareMeterImage first, because drawModernMeter copies its lit part from the
 * picture made there.
 */
#include "ui/look/QoroModernLookAndFeel.h"

#include "ui/look/CustomColourIds.h"
#include "ui/look/FaderScale.h"
#include "ui/look/FittedText.h"
#include "ui/look/LookAssets.h"
#include "ui/look/OwnColourTable.h"
#include "ui/look/PainterProperties.h"
#include "ui/look/RoundedScrollbar.h"

using namespace juce;

namespace
{
constexpr float pi = MathConstants<float>::pi;

const Colour capTop { 0xff3d3f46 };
const Colour capBottom { 0xff1c1d1f };
const Colour scaleInk { 0xff40444a };

// Styles not listed here, LinearBarVertical among them, count as vertical. drawLinearSlider uses
// the answer to leave horizontal sliders unpainted.
bool isHorizontalStyle (Slider::SliderStyle style)
{
    return style == Slider::LinearHorizontal || style == Slider::LinearBar || style == Slider::TwoValueHorizontal
           || style == Slider::ThreeValueHorizontal;
}
} // namespace

QoroModernLookAndFeel::QoroModernLookAndFeel()
{
    // The order must match FaderScale::positions: drawCustomScaledFader draws label i at the
    // height scaleLabelY gives for index i. The infinity sign is added as the tenth and last entry
    // further down.
    scaleLabels = { "+6", "0", "-5", "10", "15", "20", "30", "40", "50" };
    // Kept as a separate string too, since drawRotarySlider uses it as the left-hand label of
    // knobs whose style is not 0, 2 or 3.
    infinityText = FaderScale::infinity();

    setColour (TextButton::buttonColourId, Colour (0xff151618));
    setColour (TextButton::buttonOnColourId, Colour (0xff44484c));
    setColour (TextButton::textColourOffId, Colour (0xff6d6e70));
    setColour (TextButton::textColourOnId, Colour (0xffffffff));
    // Taken before the combo outline below is set, so the list box keeps the framework's outline.
    setColour (ListBox::outlineColourId, findColour (ComboBox::outlineColourId));
    setColour (ScrollBar::backgroundColourId, Colour (0x00000000));
    setColour (Slider::thumbColourId, Colour (0xff2e3033));
    setColour (Slider::trackColourId, Colour (0xff09090c));
    setColour (Slider::textBoxOutlineColourId, Colour (0xff008000));
    setColour (Slider::rotarySliderFillColourId, Colour (0xffffffff));
    setColour (ProgressBar::foregroundColourId, Colour (0xff797a7c));
    setColour (PopupMenu::backgroundColourId, Colour (0xff1b1c1e));
    setColour (PopupMenu::textColourId, Colour (0xffffffff));
    setColour (PopupMenu::headerTextColourId, Colour (0xffffffff));
    setColour (PopupMenu::highlightedBackgroundColourId, Colour (0xff404040));
    setColour (PopupMenu::highlightedTextColourId, Colour (0xffffffff));
    // Reads back the button colour set above, so it has to come after that line; the focused
    // outline becomes 0xff151618.
    setColour (TextEditor::focusedOutlineColourId, findColour (TextButton::buttonColourId));
    setColour (ScrollBar::thumbColourId, Colour (0xffbbbbdd));
    setControlColours (*this, Colour (0xffffffff));

    setColour (CustomColourIds::knobSegmentRingColourId, Colour (0xff2f3032));
    setColour (CustomColourIds::buttonFrameOffColourId, Colour (0xff2f3032));
    setColour (CustomColourIds::buttonFrameOnColourId, Colour (0xff2f3032));

    OwnColourTable::fillUnset (*this, {
        { 0x2000000, 0xff151618 }, { 0x2000001, 0xff1b1c1e }, { 0x2000002, 0xff0e0f11 }, { 0x2000003, 0xff2f3032 },
        { 0x2000004, 0xff2f3032 }, { 0x2000005, 0xff44484c }, { 0x2000006, 0xff6d6e70 }, { 0x2000007, 0xffffffff },
        { 0x2000008, 0xff797a7c }, { 0x2000009, 0x4f000000 }, { 0x200000a, 0xffd5d6da }, { 0x200000b, 0xffba0035 },
        { 0x200000c, 0xffdfdf30 }, { 0x2000101, 0xff09090c }, { 0x2000102, 0xff111113 }, { 0x2000103, 0xfffa005a },
        { 0x2000104, 0xffffe500 }, { 0x2000105, 0xff1bc388 }, { 0x2000200, 0xff151618 }, { 0x2000201, 0xffffffff },
        { 0x2000202, 0xff1dc288 }, { 0x2000203, 0xff068fd3 }, { 0x2000204, 0xfffa005a }, { 0x2000205, 0xffffe500 },
    });

    // The framework's own lookup uses this name for fonts that ask for the default sans serif.
    // That lookup runs when getTypefaceForFont has no embedded face to give.
    setDefaultSansSerifTypefaceName ("T-Star Pro");

    // The slots are indexed by Face, the value faceFor returns, so each file must go into the slot
    // of its own enumerator. A slot left null makes getTypefaceForFont fall back to the framework.
    typefaces[(size_t) Face::bold] = Typeface::createSystemTypefaceFor (LookAssets::Manrope_Bold_ttf, LookAssets::Manrope_Bold_ttfSize);
    typefaces[(size_t) Face::medium] = Typeface::createSystemTypefaceFor (LookAssets::Manrope_Medium_ttf, LookAssets::Manrope_Medium_ttfSize);
    typefaces[(size_t) Face::regular] = Typeface::createSystemTypefaceFor (LookAssets::Manrope_Regular_ttf, LookAssets::Manrope_Regular_ttfSize);
    typefaces[(size_t) Face::openSans] = Typeface::createSystemTypefaceFor (LookAssets::OpenSans_Regular_ttf, LookAssets::OpenSans_Regular_ttfSize);

    // Must stay last in the list: drawCustomScaledFader gives the final index a larger font, meant
    // for this sign.
    scaleLabels.add (infinityText);

    stripButton = Drawable::createFromImageData (LookAssets::modern_strip_button_svg,
                                                 LookAssets::modern_strip_button_svgSize);
}

QoroModernLookAndFeel::~QoroModernLookAndFeel() = default;

// Works on whichever look is passed in and touches no member, so another look can take over the
// same control colours. The label text is the one colour the caller chooses; the constructor
// passes white. Colours set on the same look before this call are replaced where the ids match.
void QoroModernLookAndFeel::setControlColours (LookAndFeel& look, Colour labelText)
{
    look.setColour (TextEditor::highlightColourId, Colour (0xff7f7f7f));
    look.setColour (TextEditor::outlineColourId, Colour (0xffffffff));
    look.setColour (ScrollBar::thumbColourId, Colour (0xff2f3032));
    look.setColour (ScrollBar::trackColourId, Colour (0xff121213));
    look.setColour (Label::textColourId, labelText);
    look.setColour (Label::textWhenEditingColourId, Colour (0xffffffff));
    look.setColour (Label::outlineWhenEditingColourId, Colour (0xffffffff));
    look.setColour (GroupComponent::textColourId, Colour (0xffffffff));
    look.setColour (GroupComponent::outlineColourId, Colour (0xff2f3032));
    look.setColour (ToggleButton::textColourId, Colour (0xffffffff));
    look.setColour (ComboBox::backgroundColourId, Colour (0xff1b1c1e));
    look.setColour (ComboBox::textColourId, Colour (0xffffffff));
    look.setColour (ComboBox::outlineColourId, Colour (0xff2f3032));
    look.setColour (ComboBox::arrowColourId, Colour (0xff2f3032));

}

// Matches by substring, case-sensitively, and the first hit wins. Bold is the answer for
// everything else, so "T-Star Pro Bold", plain "T-Star Pro" and a font created without a name all
// get the bold face. A new face needs its own test before the final return.
QoroModernLookAndFeel::Face QoroModernLookAndFeel::faceFor (const String& typefaceName)
{
    if (typefaceName.contains ("T-Star Pro Medium"))
        return Face::medium;
    if (typefaceName.contains ("T-Star Pro Regular"))
        return Face::regular;
    if (typefaceName.contains ("OpenSans Regular"))
        return Face::openSans;
    return Face::bold;
}

Typeface::Ptr QoroModernLookAndFeel::getTypefaceForFont (const Font& font)
{
    // The test is for null: a face that failed to load leaves the choice to the framework instead
    // of handing back an empty pointer.
    if (auto face = typefaces[(size_t) faceFor (font.getTypefaceName())])
        return face;

    return LookAndFeel_V3::getTypefaceForFont (font);
}

// Text takes 0.4 of the button height, or 0.3 when it contains a line break so that two lines fit,
// and at least 10. A 40 pixel button gives 16 for one line and 12 for two; a 20 pixel button would
// give 8 and is raised to 10.
float QoroModernLookAndFeel::textButtonFontHeight (const String& text, int buttonHeight) noexcept
{
    const auto factor = text.contains ("\n") ? 0.3f : 0.4f;
    return jmax (10.0f, (float) buttonHeight * factor);
}

// Leaves 20 pixels of the height for the caption and scales the rest from what remains, never
// below zero. A 45 by 90 button gives 70, 17.5, 10 and 22; the last is a whole number because the
// width is halved as an integer. drawIlluminatedButtonText takes off the same 20 pixels for style
// 1, so the two must change together.
QoroModernLookAndFeel::Connector QoroModernLookAndFeel::connectorGeometry (int width, int height) noexcept
{
    const auto area = (float) jmax (0, height - 20);
    return { area, area * 0.25f, area / 7.0f, (float) (width / 2) };
}

// Finds the largest circle that fits after 10 pixels are taken off each side, centred in the space
// left. For a 100 by 80 area at the origin, 80 by 60 remains, so the radius is 30, the left edge
// 20, the top 10 and the centre (50, 40). An area under 20 pixels gives radius 0 rather than a
// negative one.
QoroModernLookAndFeel::KnobGeometry QoroModernLookAndFeel::knobGeometry (int x, int y, int width, int height) noexcept
{
    const auto wa = (float) jmax (0, width - 20);
    const auto ha = (float) jmax (0, height - 20);
    const auto radius = jmin (wa, ha) * 0.5f;
    const auto diameter = radius * 2.0f;
    const auto left = (wa - diameter) * 0.5f + (float) x + 10.0f;
    const auto top = (ha - diameter) * 0.5f + (float) y + 10.0f;
    return { radius, left, top, left + radius, top + radius };
}

// With ticks at 0 the ring is made of 12 or 10 arc segments, and lines from the centre to 0.85 of
// the radius are added if halfSeg is set. Otherwise it is made of marks, one more than the steps
// between them because both ends of the scale get one: 13 marks for 12 steps, 11 for 10. The marks
// cover the outer 12 % of the radius, from 44 to 50 for a radius of 50.
QoroModernLookAndFeel::Ring QoroModernLookAndFeel::ringFor (int style, int ticks, bool halfSeg, float radius) noexcept
{
    if (ticks == 0)
        return { style == 3 ? 12 : 10, 0.85f * radius, 0.0f, 1.0f, halfSeg };

    return { style == 3 ? 13 : 11, radius, radius - 0.12f * radius, style == 3 ? 2.5f : 1.8f, true };
}

// Gives the y of the cap's middle, with 1 at the top and 0 at the bottom. The cap is 66 pixels
// high, so its centre travels over the height less 5 and less 66. At height 405 the centre runs
// from 34 to 368, and the cap, reaching 33 either way, stays between rows 1 and 401.
float QoroModernLookAndFeel::faderCapCentre (int height, double proportion) noexcept
{
    const auto h = (float) (height - 5);
    return (h - 66.0f) * (1.0f - (float) proportion) + 34.0f;
}

// The scale leaves half a cap, 33 pixels, free at both ends. At height 466 the travel is 400, so
// position 1 lands on row 33, position 0.5 on 233 and position 0 on 433. The cast drops the
// fraction, and the index must be valid for FaderScale::positions.
int QoroModernLookAndFeel::scaleLabelY (int height, int index) noexcept
{
    const auto travel = (double) (height - 66);
    return (int) ((double) height - 33.0 - travel * FaderScale::positions[(size_t) index]);
}

//==============================================================================
void QoroModernLookAndFeel::drawScrollbar (Graphics& g, ScrollBar& scrollbar, int x, int y, int width, int height,
                                           bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool, bool)
{
    // The hover and press flags are not passed on, so the scrollbar gets no highlight from this
    // call.
    RoundedScrollbar::draw (*this, g, scrollbar, x, y, width, height, isScrollbarVertical, thumbStartPosition, thumbSize);
}

//==============================================================================
void QoroModernLookAndFeel::drawButtonBackground (Graphics& g, Button& button, const Colour& backgroundColour,
                                                  bool shouldDrawButtonAsHighlighted, bool)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();
    const auto on = button.getToggleState();

    // Style 1 is drawn as a connector, a line broken by a circle in the middle, and ignores the
    // background colour passed in.
    if (PainterProperties::read (button).styleValue == 1)
    {
        const auto c = connectorGeometry (width, height);
        Path p;
        // addLineSegment adds a thin closed outline rather than a bare line, which is why the same
        // path can be both filled and stroked. The two pieces stop at the circle's edge so that no
        // line crosses it.
        p.addLineSegment ({ 0.0f, c.lineY, c.centreX - c.radius, c.lineY }, 1.0f);
        p.addLineSegment ({ c.centreX + c.radius, c.lineY, (float) width, c.lineY }, 1.0f);
        p.addCentredArc (c.centreX, c.lineY, c.radius, c.radius, 0.0f, -pi, pi, true);

        // Hover takes priority over the toggle state for the fill, while the outline below follows
        // the toggle state alone.
        g.setColour (shouldDrawButtonAsHighlighted ? Colour (0xff808080) : (on ? Colours::black : Colours::white));
        g.fillPath (p);
        g.setColour (on ? Colours::black : Colour (0xff808080));
        g.strokePath (p, PathStrokeType (1.0f));
        return;
    }

    const auto base = backgroundColour.withMultipliedSaturation (button.hasKeyboardFocus (true) ? 1.3f : 0.9f);
    const bool left = button.isConnectedOnLeft(), right = button.isConnectedOnRight();
    const bool top = button.isConnectedOnTop(), bottom = button.isConnectedOnBottom();
    // The path starts at 0.5, so a size one less keeps the frame inside the button: for width 60
    // it ends at 59.5. A button joined on its right uses the full width and ends at 60.5, which
    // pushes its right-hand frame line out of view and avoids a double line at the joint. One
    // joined on all four sides keeps the shorter width.
    const auto w = (right && ! (left && top && bottom)) ? width : width - 1;
    const auto h = height - 1;

    if (w <= 0 || h <= 0)
        return;

    Path p;
    // A corner is rounded when neither of the two sides that meet there is joined to another
    // button, so a row of buttons is round at its outer ends alone.
    p.addRoundedRectangle (0.5f, 0.5f, (float) w, (float) h, 4.0f, 4.0f, ! (left || top), ! (right || top),
                           ! (left || bottom), ! (right || bottom));
    g.setColour (base);
    g.fillPath (p);
    g.setColour (button.findColour (on ? CustomColourIds::buttonFrameOnColourId : CustomColourIds::buttonFrameOffColourId));
    g.strokePath (p, PathStrokeType (0.5f));
}

Font QoroModernLookAndFeel::getTextButtonFont (TextButton& button, int buttonHeight)
{
    return Font (textButtonFontHeight (button.getButtonText(), buttonHeight)).withExtraKerningFactor (0.1f);
}

void QoroModernLookAndFeel::drawIlluminatedButtonText (Graphics& g, IlluminatedButton& button, Colour textColour,
                                                       bool)
{
    const auto props = PainterProperties::read (button);

    if (props.ignoreTextValue)
        return;

    g.setColour (textColour);
    const auto width = button.getWidth();
    const auto height = button.getHeight();

    if (props.styleValue == 1)
    {
        // The same strip above the bottom 20 pixels that connectorGeometry works with; the caption
        // sits at its lower edge.
        const auto area = jmax (0, height - 20);
        g.setFont (getTextButtonFont (button, area));
        g.drawFittedText (button.getButtonText(), 0, 0, width, area, Justification::centredBottom, 1);
        return;
    }

    const auto font = getTextButtonFont (button, height);
    const auto f = roundToInt (font.getHeight());
    // The side margins grow with the shorter side but stop at the font height, and a joined side
    // gets less. An 80 by 40 button has font height 16 and corner 20, so a free side takes 20 / 2
    // + 2 = 12 and a joined one 20 / 4 + 2 = 7. With both sides free the text has 56 pixels.
    const auto corner = jmin (width, height) / 2;
    const auto left = jmin (f, corner / (button.isConnectedOnLeft() ? 4 : 2) + 2);
    const auto right = jmin (f, corner / (button.isConnectedOnRight() ? 4 : 2) + 2);
    const auto textWidth = width - left - right;

    // The font is at least 10 high, so a button of 10 pixels or less shows no text.
    if (textWidth <= 0 || height <= f)
        return;

    // Square buttons of 35 to 46 pixels (the preamp's "48V" and "INST") leave less room than
    // the text needs even squashed: it is then set lower, centred in the same box, instead of
    // turning into "...".
    const auto fitted = FittedText::fontToFit (font, button.getButtonText(), (float) textWidth);
    g.setFont (fitted);
    g.drawFittedText (button.getButtonText(), left, (height - f) / 2 + 1, textWidth, f, Justification::centred, 1);
}

void QoroModernLookAndFeel::drawToggleButton (Graphics& g, ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                                              bool)
{
    // Taken from the first toggle drawn, for the whole run.
    static const Colour background = button.findColour (CustomColourIds::backgroundColourId);
    static const Colour frame = findColour (CustomColourIds::outlineColourId);

    const auto width = (float) button.getWidth();
    const auto height = (float) button.getHeight();
    // The circle takes three quarters of the height with an eighth above and below, against the
    // right edge. At 100 by 24 it is 18 across, 3 from the top and starts at x = 81.
    const auto s = height * 0.75f;
    const auto t = height * 0.125f;
    auto bx = width - 1.0f - s;

    // Without text there is nothing to make room for, and halving the left edge moves the circle
    // to the middle: 81 becomes 40.5 in the example above.
    if (button.getButtonText().isEmpty())
        bx *= 0.5f;

    // A radial gradient centred right of the middle of the circle and ending black at its top-left
    // corner, which makes the circle look hollow.
    g.setGradientFill (ColourGradient (background, bx + s / 2 + s / 4, t + s / 2, Colours::black, bx, t, true));
    g.fillEllipse (bx, t, s, s);
    g.setColour (frame);
    g.drawEllipse (bx - 1.0f, t - 1.0f, s + 1.0f, s + 1.0f, 1.0f);

    // Hovering over a toggle that is off previews the dot at half strength; a toggle that is on
    // shows it solid.
    if (button.getToggleState() || shouldDrawButtonAsHighlighted)
    {
        g.setColour (button.getToggleState() ? Colours::white : Colours::white.withAlpha (0.5f));
        g.fillEllipse (bx + s / 4, t + s / 4, s / 2, s / 2);
    }

    g.setColour (button.findColour (ToggleButton::textColourId).withMultipliedAlpha (button.isEnabled() ? 1.0f : 0.5f));
    g.setFont (Font (s).withExtraKerningFactor (0.1f));
    auto textArea = button.getLocalBounds();
    textArea.removeFromLeft (2);
    textArea.removeFromRight (roundToInt (s) + 10);
    g.drawFittedText (button.getButtonText(), textArea, Justification::centredLeft, 10);
}

void QoroModernLookAndFeel::drawModernToggleButton (Graphics& g, ModernToggleButton& toggle, Colour,
                                                    bool shouldDrawButtonAsHighlighted)
{
    // The colour passed in is ignored: both kinds of toggle share one painter, which looks up its
    // own colours.
    drawToggleButton (g, toggle, shouldDrawButtonAsHighlighted, false);
}

void QoroModernLookAndFeel::drawTextEditorOutline (Graphics& g, int width, int height, TextEditor& editor)
{
    g.setColour (editor.findColour (TextEditor::outlineColourId));
    g.drawRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 5.0f, 2.0f);
}

Font QoroModernLookAndFeel::getPopupMenuFont()
{
    return Font().withPointHeight (12.0f).withExtraKerningFactor (0.1f);
}

Font QoroModernLookAndFeel::getMenuBarFont (MenuBarComponent&, int, const String&)
{
    return getPopupMenuFont();
}

//==============================================================================
void QoroModernLookAndFeel::drawComboBoxShape (Graphics& g, int width, int height, ComboBox& box)
{
    // Boxes inside a property panel get square corners, to sit flush with the rows around them.
    const auto corner = box.findParentComponentOfClass<ChoicePropertyComponent>() != nullptr ? 0.0f : 3.0f;

    g.setColour (box.findColour (ComboBox::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, corner);
    g.setColour (box.findColour (ComboBox::outlineColourId));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) jmax (0, width - 1), (float) jmax (0, height - 1), corner, 1.0f);

    // The arrow hangs on the whole-pixel middle of the box, 14 wide and 5 deep. In a box 100 wide
    // its points are at x = 73, 80 and 87.
    const auto m = (float) (height / 2);
    Path arrow;
    arrow.startNewSubPath ((float) width - 27.0f, m - 2.0f);
    arrow.lineTo ((float) width - 20.0f, m + 3.0f);
    arrow.lineTo ((float) width - 13.0f, m - 2.0f);
    // withAlpha replaces the colour's own alpha, so any transparency set on the arrow colour has
    // no effect here.
    g.setColour (box.findColour (ComboBox::arrowColourId).withAlpha (box.isEnabled() ? 0.9f : 0.2f));
    g.strokePath (arrow, PathStrokeType (2.0f));
}

void QoroModernLookAndFeel::drawComboBox (Graphics& g, int width, int height, bool, int, int, int, int, ComboBox& box)
{
    drawComboBoxShape (g, width, height, box);
}

Font QoroModernLookAndFeel::getComboBoxFont (ComboBox&)
{
    // The name is one faceFor recognises, which selects the medium face; another spelling would
    // end up bold.
    return Font ("T-Star Pro Medium", 14.0f, Font::plain);
}

void QoroModernLookAndFeel::positionComboBoxText (ComboBox& box, Label& label)
{
    label.setBounds (17, 1, box.getWidth() - 17, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
    // Clicks on the text must reach the combo box underneath, or the menu would open only beside
    // the label.
    label.setInterceptsMouseClicks (false, false);
}

void QoroModernLookAndFeel::drawLabel (Graphics& g, Label& label)
{
    // The qualified call picks this version directly, so an override in a class between the two is
    // passed over.
    LookAndFeel_V2::drawLabel (g, label);
}

//==============================================================================
void QoroModernLookAndFeel::drawLinearSlider (Graphics& g, int, int, int width, int height, float, float, float,
                                              Slider::SliderStyle style, Slider& slider)
{
    if (isHorizontalStyle (style))
        return;

    const auto H = (float) (height - 5);
    // The cap position is worked out from the slider's value, not from the pixel positions passed
    // in, because the cap's travel is set by faderCapCentre.
    const auto p = slider.valueToProportionOfLength (slider.getValue());
    const auto cy = faderCapCentre (height, p);
    const auto mx = (float) width * 0.5f;
    const bool hovered = slider.isMouseOverOrDragging();

    auto track = slider.findColour (CustomColourIds::linearFaderColourId);
    if (hovered)
        track = track.brighter (1.0f);

    // Keeps the track's height positive. At the top setting the cap centre is at 34, and on a
    // fader of 50 pixels or less that is already at or past the track's lower end.
    if (H - 11.0f > cy)
    {
        g.setColour (track);
        g.fillRoundedRectangle (mx - 1.5f, cy, 3.0f, H - 11.0f - cy, 3.0f);
    }

    const auto cl = mx - 16.5f;
    const auto ct = cy - 33.0f;
    g.setColour (findColour (CustomColourIds::shadowColourId));
    // The shadow is the cap's own shape moved 5 pixels right and down. It has to be drawn before
    // the cap, which then covers all but its edge.
    g.fillRoundedRectangle (cl + 5.0f, ct + 5.0f, 33.0f, 66.0f, 4.0f);
    g.setGradientFill (ColourGradient (hovered ? capTop.brighter (0.025f) : capTop, 0.0f, ct, capBottom, 0.0f, ct + 66.0f,
                                       false));
    g.fillRoundedRectangle (cl, ct, 33.0f, 66.0f, 4.0f);

    Path highlight;
    // Follows the cap's left side, its rounded top-left corner and the top edge. The second
    // sub-path is the light line just under the middle; with the dark bar drawn last above it, it
    // reads as a groove at the fader's setting.
    highlight.startNewSubPath (cl, ct + 63.0f);
    highlight.lineTo (cl, ct + 5.0f);
    highlight.cubicTo (cl, ct + 2.8f, cl + 1.8f, ct + 1.0f, cl + 4.0f, ct + 1.0f);
    highlight.lineTo (cl + 29.0f, ct + 1.0f);
    highlight.startNewSubPath (cl, cy + 1.0f);
    highlight.lineTo (cl + 33.0f, cy + 1.0f);
    g.setColour (capTop.brighter (0.15f));
    g.strokePath (highlight, PathStrokeType (0.5f));

    g.setColour (capBottom.darker (0.25f));
    g.fillRect (cl, cy - 2.0f, 33.0f, 2.0f);
}

void QoroModernLookAndFeel::drawRotarySlider (Graphics& g, int x, int y, int width, int height, float sliderPos,
                                              float startAngle, float endAngle, Slider& slider)
{
    const auto props = PainterProperties::read (slider);
    const auto style = props.styleValue;
    const auto ringColour = slider.findColour (CustomColourIds::knobSegmentRingColourId);
    const auto arcColour = slider.findColour (Slider::rotarySliderFillColourId);
    const auto labelColour = slider.findColour (CustomColourIds::secondaryTextColourId);

    const auto k = knobGeometry (x, y, width, height);
    const auto R = k.radius;
    const auto D = R * 2.0f;
    const auto range = endAngle - startAngle;
    const auto angle = startAngle + sliderPos * range;

    // Segment ring or tick marks.
    const auto s = (float) props.scaleFromEdgeValue;
    // The scale inset is a fraction of the diameter and is taken off each side: at diameter 60,
    // 0.1 removes 6 and leaves a ring 48 wide. From 0.5 upwards the ring has no size, and jmax
    // keeps it from turning negative.
    const Rectangle<float> ringSquare (k.left + D * s, k.top + D * s, jmax (0.0f, D - 2.0f * D * s),
                                       jmax (0.0f, D - 2.0f * D * s));
    const auto ring = ringFor (style, props.ticksValue, props.halfSegValue, R);
    // For marks the steps number one less than the marks, so that the last mark falls exactly on
    // the end angle.
    const auto divisions = props.ticksValue == 0 ? ring.count : (style == 3 ? 12 : 10);
    const auto step = range / (float) divisions;
    // The framework measures angles clockwise from the top, where y is minus the cosine. The half
    // turn added here lets the lines below use plain sine and cosine. It also mirrors them left to
    // right, which gives the same set as long as the rotary range is symmetrical about the top.
    // Separators move on by half a step, to the middle of their segments.
    const auto offset = props.ticksValue == 0 ? step / 2.0f + pi : pi;

    Path ringPath;
    for (int i = 0; i < ring.count; ++i)
    {
        const auto theta = startAngle + (float) i * step;

        // The first arc opens the sub-path and the later ones continue it, so without separators
        // the ring is stroked as one line with no caps between segments.
        if (props.ticksValue == 0)
            ringPath.addArc (ringSquare.getX(), ringSquare.getY(), ringSquare.getWidth(), ringSquare.getHeight(), theta,
                             theta + step, i == 0);

        if (ring.separators)
        {
            const auto phi = theta + offset;
            ringPath.addLineSegment ({ k.centreX + ring.innerRadius * std::sin (phi), k.centreY + ring.innerRadius * std::cos (phi),
                                       k.centreX + ring.reach * std::sin (phi), k.centreY + ring.reach * std::cos (phi) },
                                     1.0f);
        }
    }
    g.setColour (ringColour);
    g.strokePath (ringPath, PathStrokeType (ring.strokeWidth, PathStrokeType::curved, PathStrokeType::rounded));

    // Scale labels.
    const bool bipolar = style == 0 || style == 2;
    if (style != 3)
    {
        const auto first = style == 0 ? String ("L") : style == 2 ? String ("-6") : infinityText;
        const auto second = style == 0 ? String ("R") : style == 2 ? String ("+6") : String ("0");
        g.setColour (labelColour);
        g.setFont (Font (10.0f));
        // The labels sit in the 10 pixels directly below the knob's square, the margin
        // knobGeometry leaves at the bottom.
        g.drawText (first, Rectangle<float> (k.left, k.top + D, 10.0f, 10.0f), Justification::centredRight, true);
        g.drawText (second, Rectangle<float> (k.left + D - 10.0f, k.top + D, 10.0f, 10.0f), Justification::centredLeft, true);
    }

    // Cap body.
    const auto track = slider.findColour (Slider::trackColourId);
    // Sizes are nested: the body is 0.75 of the diameter and the inner cap 0.75 of that, which
    // makes the inner cap's radius 0.5625 of the knob's. The value arc further down relies on this
    // last figure.
    const auto V = 0.75f * D;
    const auto L2 = k.centreX - V * 0.5f, T2 = k.centreY - V * 0.5f;
    g.setGradientFill (ColourGradient (track.brighter (0.1f), k.centreX, T2, track.darker (0.1f), k.centreX, T2 + V, false));
    g.fillEllipse (L2, T2, V, V);
    g.setGradientFill (ColourGradient (track.darker (0.5f), L2, T2, track.brighter (0.2f), L2 + V, T2 + V, false));
    g.drawEllipse (L2, T2, V, V, 2.0f);

    // Inner cap with its shadow and rim.
    const auto W = 0.75f * V;
    const auto L3 = k.centreX - W * 0.5f, T3 = k.centreY - W * 0.5f;
    const auto shadow = (float) props.shadowValue;
    // The shadow value is both switch and offset: zero draws none, and a larger value moves it
    // further right and down.
    if (shadow > 0.0f)
    {
        g.setColour (slider.findColour (CustomColourIds::shadowColourId));
        g.fillEllipse (L3 + shadow, T3 + shadow, W, W);
    }

    auto q = slider.findColour (Slider::thumbColourId);
    if (slider.isMouseOverOrDragging())
        q = q.brighter (0.025f);

    if (style == 3)
        g.setColour (q);
    else
        g.setGradientFill (ColourGradient (q, k.centreX, T3, q.darker (1.8f), L3 + W, T3 + W, false));
    g.fillEllipse (L3, T3, W, W);

    const auto chamfer = (float) props.chamferValue;
    g.setGradientFill (ColourGradient (q.brighter (style == 3 ? 0.55f : 0.05f), k.centreX, T3, q.darker (2.0f), L3 + W,
                                       T3 + W, false));
    g.drawEllipse (L3, T3, W, W, chamfer);

    // Pointer.
    const auto len = 0.625f * R - chamfer;
    Path pointer;
    pointer.addRectangle (-1.0f, -len, 2.0f, (float) props.ptrValue * len);
    g.setColour (Colours::black);
    g.fillPath (pointer, AffineTransform::rotation (angle).translated (k.centreX, k.centreY));

    // Value arc.
    if (style != 3)
    {
        // Inner cap radius plus half the 2.5 stroke, so the arc lies just outside the cap's edge.
        // A change to the cap size above has to be repeated here.
        const auto ra = 0.5625f * R + 1.25f;
        Path arc;
        if (bipolar)
            arc.addCentredArc (k.centreX, k.centreY, ra, ra, pi, angle - pi, pi, true);
        else
            arc.addCentredArc (k.centreX, k.centreY, ra, ra, 0.0f, startAngle, angle, true);
        g.setColour (arcColour);
        g.strokePath (arc, PathStrokeType (2.5f, PathStrokeType::curved, PathStrokeType::butt));
    }
}

Slider::SliderLayout QoroModernLookAndFeel::getSliderLayout (Slider& slider)
{
    Slider::SliderLayout layout;
    // Slider and text box both get the whole component and overlap. The painters therefore receive
    // the full width and height, which the fader and knob geometry count on.
    layout.sliderBounds = slider.getLocalBounds();
    layout.textBoxBounds = slider.getLocalBounds();
    return layout;
}

void QoroModernLookAndFeel::drawCustomScaledFader (Graphics& g, int width, int height, CustomScaledFader& fader)
{
    g.fillAll (findColour (CustomColourIds::backgroundColourId));
    g.setColour (scaleInk);

    // Labels end 2 pixels left of where the 33 pixel cap begins, so the cap does not cover them.
    // The ticks are 27.5 wide, narrower than the cap, and disappear beneath it. At width 93 the
    // text ends at 28 and the ticks run from 32.75 to 60.25.
    const auto lx = (int) (((float) width - 33.0f) * 0.5f - 2.0f);
    const auto tickStart = ((float) width - 27.499998f) * 0.5f;
    const auto tickEnd = (float) width - tickStart;

    for (int i = 0; i < FaderScale::numLabels; ++i)
    {
        if (! FaderScale::isLabelShown (i, height))
            continue;

        const auto yi = scaleLabelY (height, i);
        g.drawLine (tickStart, (float) yi, tickEnd, (float) yi);
        g.setFont (Font (i == FaderScale::numLabels - 1 ? 12.0f : 10.0f));
        g.drawText (scaleLabels[i], 0, yi - 5, lx, 10, Justification::centredRight, true);
    }

    const auto trackColour = fader.findColour (Slider::trackColourId);
    Rectangle<float> slot;
    ColourGradient outline;

    if (fader.isVertical())
    {
        // The slot is 7 wide and starts 11 pixels from either end. The 3 pixel track that
        // drawLinearSlider adds lies on the same centre line, leaving 2 pixels of slot on each
        // side.
        slot = { (float) width * 0.5f - 3.5f, 11.0f, 7.0f, (float) height - 22.0f };
        outline = ColourGradient (trackColour, slot.getX(), 0.0f, scaleInk, slot.getRight(), 0.0f, false);
    }
    else
    {
        slot = { 11.0f, (float) height * 0.5f - 3.5f, (float) width - 22.0f, 7.0f };
        outline = ColourGradient (trackColour, 33.0f, 0.0f, scaleInk, (float) width - 22.0f, 0.0f, false);
    }

    // A fader of 22 pixels or less along its length has no slot left; its ticks and labels have
    // been drawn by then.
    if (slot.isEmpty())
        return;

    g.setColour (trackColour);
    g.fillRoundedRectangle (slot, 3.0f);
    g.setGradientFill (outline);
    g.drawRoundedRectangle (slot, 3.0f, 0.5f);
}

//==============================================================================
void QoroModernLookAndFeel::prepareMeterImage (Graphics& g, ModernMeterComponent& meter, ColourGradient& peakGradient)
{
    const auto bottom = meter.findColour (CustomColourIds::meterGreenColourId);
    const auto middle = meter.findColour (CustomColourIds::meterYellowColourId);
    const auto top = meter.findColour (CustomColourIds::meterRedColourId);
    const auto width = meter.getWidth(), height = meter.getHeight();
    const bool vertical = meter.getOrientation() == ModernMeterComponent::vertical;

    // The gradient is handed back to the caller as well as painted, and starts at the quiet end:
    // the bottom of a vertical meter, the left of a horizontal one. Position 0 is therefore the
    // lowest level.
    peakGradient = vertical ? ColourGradient (bottom, 0.0f, (float) height, top, 0.0f, 0.0f, false)
                            : ColourGradient (bottom, 0.0f, 0.0f, top, (float) width, 0.0f, false);
    // Has to follow the assignment above, which replaces the whole gradient including its stops.
    peakGradient.addColour (0.4, middle);

    g.setGradientFill (peakGradient);
    g.fillAll();

    g.setColour (findColour (CustomColourIds::meterSegmentColourId));
    // Every second row or column is painted over, starting with the first, which splits the scale
    // into segments one pixel thick.
    if (vertical)
        for (int line = 0; line < height; line += 2)
            g.fillRect (0, line, width, 1);
    else
        for (int line = 0; line < width; line += 2)
            g.fillRect (line, 0, 1, height);
}

void QoroModernLookAndFeel::drawModernMeter (Graphics& g, ModernMeterComponent& meter, Image& meterImage,
                                             int levelPixels, int peakPixels)
{
    const auto width = meter.getWidth(), height = meter.getHeight();
    const bool vertical = meter.getOrientation() == ModernMeterComponent::vertical;
    const auto cover = findColour (CustomColourIds::meterSegmentColourId);
    const auto length = vertical ? height : width;
    // Limits the level to the meter's length, so the rectangles below cannot get a negative size.
    const auto level = jlimit (0, length, levelPixels);

    // The picture shows up to the level and fades out over its last 80 %; beyond the level the
    // cover is opaque, so only the lit part of the picture is drawn.
    if (level > 0 && meterImage.isValid() && meterImage.getWidth() == width && meterImage.getHeight() == height)
    {
        // A vertical meter fills from the bottom, so its lit part starts at height less level. At
        // height 100 and level 50 that is rows 50 to 100; the fade then covers 50 to 90 and leaves
        // the lowest fifth of the lit part in full colour.
        const auto lit = vertical ? Rectangle<int> (0, height - level, width, level) : Rectangle<int> (0, 0, level, height);
        g.drawImage (meterImage, lit.getX(), lit.getY(), lit.getWidth(), lit.getHeight(), lit.getX(), lit.getY(),
                     lit.getWidth(), lit.getHeight());

        const auto fade = (float) level;
        const auto H = (float) height;
        g.setGradientFill (vertical ? ColourGradient (Colours::transparentBlack, 0.0f, H - 0.2f * fade, cover, 0.0f, H - fade, false)
                                    : ColourGradient (Colours::transparentBlack, 0.2f * fade, 0.0f, cover, fade, 0.0f, false));
        g.fillRect (vertical ? Rectangle<float> (0.0f, H - fade, (float) width, 0.8f * fade)
                             : Rectangle<float> (0.2f * fade, 0.0f, 0.8f * fade, H));
    }

    g.setColour (cover);
    g.fillRect (vertical ? Rectangle<int> (0, 0, width, height - level) : Rectangle<int> (level, 0, width - level, height));

    // Zero means no marker, and horizontal meters show none. At height 100 a peak of 41 gives
    // position 0.4, the middle colour's stop, and fills rows 59 and 60.
    if (vertical && peakPixels != 0 && height > 0)
    {
        // Two rows of the vertical peak gradient: its colour at the marker, without building
        // the gradient's table on every paint.
        const auto position = jlimit (0.0, 1.0, ((double) peakPixels - 1.0) / (double) height);
        g.setColour (meter.getPeakGradient().getColourAtPosition (position));
        g.fillRect (0, height - peakPixels, width, 2);
    }
}

void QoroModernLookAndFeel::drawCombinedMeterClipIndicator (Graphics& g, ModernCombinedMeterComponent&,
                                                            Rectangle<int> area, bool clipping)
{
    g.fillAll (findColour (CustomColourIds::meterBackgroundColourId));
    g.setColour (findColour (clipping ? CustomColourIds::meterRedColourId : CustomColourIds::meterSegmentColourId));
    g.fillRect (area);
}

void QoroModernLookAndFeel::drawMeterGroupBackground (Graphics& g, Component& group, Rectangle<int> area)
{
    // A faint white shape at full size goes down first. The body, one pixel smaller at the right
    // and bottom, then leaves it showing as a light edge on those two sides.
    g.setColour (Colour (0x07ffffff));
    g.fillRoundedRectangle (area.toFloat(), 5.0f);
    g.setColour (group.findColour (CustomColourIds::meterBackgroundColourId));
    g.fillRoundedRectangle (area.withTrimmedRight (1).withTrimmedBottom (1).toFloat(), 5.0f);
}

void QoroModernLookAndFeel::drawHistoryLines (Graphics& g, const HistoryMeter::History& history, int width, int height,
                                              Colour background, const std::array<Colour, 3>* bandColours)
{
    g.fillAll (background);

    // Also protects the division by width in the fade below.
    if (width <= 0)
        return;

    for (size_t i = 0; i < history.size(); ++i)
    {
        // The newest entry sits on the last column inside the meter.
        const auto x = historyX (width, (int) i);
        // Stops at the left edge, so a history longer than the meter is wide loses its oldest
        // entries.
        if (x < 0)
            break;

        const auto& entry = history[i];
        // With band colours the level picks one of three, so bandOf must return 0 to 2; without
        // them the colour stored in the entry is used.
        const auto colour = bandColours != nullptr ? (*bandColours)[(size_t) FaderScale::bandOf (entry.level)] : entry.colour;
        // The line stands on the bottom edge and its length is the level: 0.25 at height 80 starts
        // at row 60. A level above 1 is held at the top.
        const auto top = jlimit (0.0f, (float) height, (1.0f - entry.level) * (float) height);
        // Older entries lie further left and blend more into the background: at width 100 an entry
        // at x = 50 is half background, half its own colour.
        g.setColour (background.interpolatedWith (colour, (float) x / (float) width));
        g.drawVerticalLine (x, top, (float) height);
    }
}

void QoroModernLookAndFeel::drawHistoryMeter (Graphics& g, const HistoryMeter::History& history, HistoryMeter& meter)
{
    // Looked up on the first call and shared by all instances of this look from then on.
    static const Colour background = findColour (CustomColourIds::darkBackgroundColourId);
    drawHistoryLines (g, history, meter.getWidth(), meter.getHeight(), background, nullptr);
}

//==============================================================================
int QoroModernLookAndFeel::getTabButtonBestWidth (TabBarButton& button, int tabDepth)
{
    auto width = Font ((float) tabDepth * 0.6f).getStringWidth (button.getButtonText().trim())
                 + getTabButtonOverlap (tabDepth) * 2;

    // The extra component counts with its size along the bar, which is its height when the bar is
    // vertical.
    if (auto* extra = button.getExtraComponent())
        width += button.getTabbedButtonBar().isVertical() ? extra->getHeight() : extra->getWidth();

    // Holds a tab between two and three times the bar's depth, 60 to 90 for a depth of 30,
    // whatever the length of its text.
    return jlimit (tabDepth * 2, tabDepth * 3, width);
}

void QoroModernLookAndFeel::drawTabButtonShape (Graphics& g, TabBarButton& button, bool isMouseOver, bool isMouseDown,
                                                const Font& font, Colour backTextColour)
{
    const auto active = button.getActiveArea();
    const bool front = button.isFrontTab();

    g.setColour (button.getTabBackgroundColour());
    g.fillRect (active);
    g.setColour (front ? Colours::white : Colour (0xff555555));
    // The line is centred on the tab's bottom edge, so the upper 2 of its 4 pixels fall within the
    // tab.
    g.drawLine (0.0f, (float) active.getBottom(), (float) active.getRight(), (float) active.getBottom(), 4.0f);

    const auto alpha = button.isEnabled() ? ((isMouseOver || isMouseDown) ? 1.0f : 0.8f) : 0.3f;
    const auto area = button.getTextArea().toFloat();
    auto length = area.getWidth();
    auto depth = area.getHeight();
    const auto& bar = button.getTabbedButtonBar();

    // The text is laid out as if the tab were horizontal and turned afterwards, so on a vertical
    // bar the two sizes change places.
    if (bar.isVertical())
        std::swap (length, depth);

    auto textFont = font.withHeight (depth * 0.32f).withExtraKerningFactor (0.1f);
    textFont.setUnderline (button.hasKeyboardFocus (false));

    AffineTransform t;
    switch (bar.getOrientation())
    {
        // Left-hand tabs turn a quarter back from the bottom-left corner and read upwards.
        // Right-hand tabs turn a quarter forward from the top-right corner and read downwards.
        case TabbedButtonBar::TabsAtLeft: t = t.rotated (-pi * 0.5f).translated (area.getX(), area.getBottom()); break;
        case TabbedButtonBar::TabsAtRight: t = t.rotated (pi * 0.5f).translated (area.getRight(), area.getY()); break;
        case TabbedButtonBar::TabsAtTop:
        case TabbedButtonBar::TabsAtBottom: t = t.translated (area.getX(), area.getY()); break;
    }

    g.setColour ((front ? Colours::white : backTextColour).withMultipliedAlpha (alpha));
    g.setFont (textFont);
    // Changes the coordinates of everything drawn after it, so the background and line above had
    // to be finished first.
    g.addTransform (t);
    g.drawFittedText (button.getButtonText().trim(), 0, 0, (int) length, (int) depth, Justification::centred, 1);
}

void QoroModernLookAndFeel::drawTabButton (TabBarButton& button, Graphics& g, bool isMouseOver, bool isMouseDown)
{
    drawTabButtonShape (g, button, isMouseOver, isMouseDown, Font(), Colour (0xff808080));
}

void QoroModernLookAndFeel::drawGroupComponentOutline (Graphics& g, int width, int height, const String& text,
                                                       const Justification&, GroupComponent& group)
{
    g.setColour (group.findColour (GroupComponent::outlineColourId));
    g.fillRect (0, 0, width, 1);
    g.fillRect (0, 0, 1, height);
    g.fillRect (width - 1, 0, 1, height);
    g.fillRect (0, height - 1, width, 1);

    g.setColour (group.findColour (GroupComponent::textColourId));
    g.setFont (Font ("T-Star Pro Bold", 14.0f, Font::plain).withExtraKerningFactor (0.1f));
    // A title with a line break gets a box tall enough for two lines, otherwise one line of the
    // font's own height.
    g.drawFittedText (text, 15, 10, width - 15, text.contains ("\n") ? 35 : 14, Justification::left, 2);
}

void QoroModernLookAndFeel::drawProgressBarShape (Graphics& g, int width, int height, double progress, const String& text,
                                                  Colour fill, Colour outline)
{
    g.setColour (outline);
    g.drawRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, 5.0f, 2.0f);

    // A negative progress, the framework's sign for an unknown amount, draws the outline and text
    // without a bar.
    if (progress >= 0.0)
    {
        const auto inner = (float) (width - 4);
        g.setColour (fill);
        // The bar is inset by 2 on each side and held within the frame. At width 104 the inner
        // width is 100, so 0.25 gives 25 pixels and anything above 1 gives 100. Below width 4 the
        // inner jmax keeps the upper limit at zero.
        g.fillRoundedRectangle (2.0f, 2.0f, jlimit (0.0f, jmax (0.0f, inner), inner * (float) progress), (float) (height - 4),
                                5.0f);
    }

    if (text.isNotEmpty())
    {
        g.setColour (Colours::white);
        g.setFont (Font ((float) height * 0.4f));
        g.drawText (text, 0, 0, width, height, Justification::centred, false);
    }
}

void QoroModernLookAndFeel::drawProgressBar (Graphics& g, ProgressBar& bar, int width, int height, double progress,
                                             const String& textToShow)
{
    static const Colour fill = bar.findColour (ProgressBar::foregroundColourId);
    static const Colour outline = findColour (CustomColourIds::outlineColourId);
    drawProgressBarShape (g, width, height, progress, textToShow, fill, outline);
}

//==============================================================================
void QoroModernLookAndFeel::drawChannelIndicatorColour (Graphics& g, ChannelIndicatorColour&, const ColourGradient& glow,
                                                        Colour colour, int width)
{
    g.setColour (colour);
    g.fillRect (1, 1, width, 4);
    g.setGradientFill (glow);
    g.fillAll();
}

void QoroModernLookAndFeel::drawViewPortFadeOverlay (Graphics& g, const ColourGradient& fade)
{
    g.setGradientFill (fade);
    g.fillAll();
}

Rectangle<int> QoroModernLookAndFeel::getChannelStripButtonArea (bool, Rectangle<int> area)
{
    // Centres the 30 pixel button: at width 100 this takes 65 off the right edge and starts at 35,
    // ending at 65. When the area is narrower than the button, jmin pins it to the left edge
    // instead of letting it start outside.
    const auto left = area.getX() + area.getWidth() - jmin (area.getWidth(), area.getWidth() / 2 + 15);
    return { left, area.getY() + 75, 30, 30 };
}
