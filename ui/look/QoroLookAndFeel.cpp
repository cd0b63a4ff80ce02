/*
 * Paints sliders, knobs and combo boxes from embedded bitmaps, choosing the picture from the
 * control's size, colour and mouse state. The constructor loads the bitmaps and two typefaces
 * once, and the paint methods then only read them. Small static helpers turn a slider proportion
 * into a film strip frame and a colour into a halo or fader cap, while two drawing helpers place
 * the pictures at half size or cut one frame from a strip. Slider drawing recomputes its position
 * from the slider's value rather than using the positions passed in.
 */
#include "ui/look/QoroLookAndFeel.h"

#include "ui/look/ClassicAssets.h"
#include "ui/look/FontCaches.h"
#include "ui/look/RoundedScrollbar.h"

#include <cmath>

using namespace juce;

namespace
{
// Points at image data compiled into the program; it owns nothing and copies nothing.
struct EmbeddedBlock
{
    const unsigned char* data;
    std::size_t size;
};

// In the order of QoroLookAndFeel::Bitmap.
const EmbeddedBlock bitmapBlocks[QoroLookAndFeel::numBitmaps] = {
    { ClassicAssets::large_knob_filmstrip_png, ClassicAssets::large_knob_filmstrip_pngSize },
    { ClassicAssets::large_knob_overlay_png, ClassicAssets::large_knob_overlay_pngSize },
    { ClassicAssets::large_knob_background_png, ClassicAssets::large_knob_background_pngSize },
    { ClassicAssets::large_knob_halo_png, ClassicAssets::large_knob_halo_pngSize },
    { ClassicAssets::small_fader_cap_1_png, ClassicAssets::small_fader_cap_1_pngSize },
    { ClassicAssets::small_fader_cap_1_over_png, ClassicAssets::small_fader_cap_1_over_pngSize },
    { ClassicAssets::small_fader_cap_2_png, ClassicAssets::small_fader_cap_2_pngSize },
    { ClassicAssets::small_fader_cap_2_over_png, ClassicAssets::small_fader_cap_2_over_pngSize },
    { ClassicAssets::small_knob_overlay_png, ClassicAssets::small_knob_overlay_pngSize },
    { ClassicAssets::small_knob_filmstrip_png, ClassicAssets::small_knob_filmstrip_pngSize },
    { ClassicAssets::small_knob_background_png, ClassicAssets::small_knob_background_pngSize },
    { ClassicAssets::small_knob_halo_red_png, ClassicAssets::small_knob_halo_red_pngSize },
    { ClassicAssets::small_knob_halo_blue_png, ClassicAssets::small_knob_halo_blue_pngSize },
    { ClassicAssets::small_knob_halo_violet_png, ClassicAssets::small_knob_halo_violet_pngSize },
    { ClassicAssets::large_fader_cap_png, ClassicAssets::large_fader_cap_pngSize },
    { ClassicAssets::large_fader_cap_over_png, ClassicAssets::large_fader_cap_over_pngSize },
    { ClassicAssets::combo_box_png, ClassicAssets::combo_box_pngSize },
    { ClassicAssets::combo_box_over_png, ClassicAssets::combo_box_over_pngSize },
    { ClassicAssets::combo_box_down_png, ClassicAssets::combo_box_down_pngSize },
};

// The stream reads the embedded bytes in place (false means no copy), and the typeface is built
// from it within the constructor call, so the stream may be a local.
Typeface::Ptr loadTypeface (const unsigned char* data, std::size_t size)
{
    MemoryInputStream stream (data, size, false);
    return new CustomTypeface (stream);
}

// The rotary fill colour that selects the third small-knob halo.
const Colour violetHaloFill (180, 129, 208);
const Colour progressColour (0xffa468c5);
} // namespace

QoroLookAndFeel::QoroLookAndFeel()
{
    // The loop index is the Bitmap value used later by getBitmap, so the table and the enum must
    // keep the same order or controls get the wrong pictures.
    for (size_t i = 0; i < bitmaps.size(); ++i)
        bitmaps[i] = ImageCache::getFromMemory (bitmapBlocks[i].data, (int) bitmapBlocks[i].size);

    setColour (TextButton::buttonColourId, Colour (0xffbbbbff));
    // Nothing above sets the combo box outline, so this takes the value inherited from the base
    // classes.
    setColour (ListBox::outlineColourId, findColour (ComboBox::outlineColourId));
    setColour (ScrollBar::backgroundColourId, Colour (0x00000000));
    setColour (Slider::thumbColourId, Colour (0xffffff00));
    setColour (Slider::trackColourId, Colour (0x7f000000));
    setColour (Slider::textBoxOutlineColourId, Colour (0xff008000));
    setColour (ProgressBar::backgroundColourId, Colours::white.withAlpha (0.6f));
    setColour (ProgressBar::foregroundColourId, Colour (0xff008000).withAlpha (0.7f));
    setColour (PopupMenu::highlightedBackgroundColourId, Colour (0xff404040));
    setColour (PopupMenu::highlightedTextColourId, Colour (0xffffffff));
    // Must follow the button colour set above, because it copies that value, 0xffbbbbff, at this
    // moment; a later change to the button colour does not carry over.
    setColour (TextEditor::focusedOutlineColourId, findColour (TextButton::buttonColourId));
    setColour (ScrollBar::thumbColourId, Colour (0xffbbbbdd));
    setColour (ScrollBar::thumbColourId, Colour (0xffffffff));
    setColour (ScrollBar::trackColourId, Colour (0xff393939));

    setDefaultSansSerifTypefaceName ("Zurich BdEx BT");
    markerTypeface = loadTypeface (ClassicAssets::delarge_marker_pen_typeface, ClassicAssets::delarge_marker_pen_typefaceSize);
    zurichTypeface = loadTypeface (ClassicAssets::zurich_bdex_bt_typeface, ClassicAssets::zurich_bdex_bt_typefaceSize);
}

QoroLookAndFeel::~QoroLookAndFeel()
{
    // The framework's font caches would otherwise go on handing out this look's typefaces
    // and glyph positions after the look is gone.
    FontCaches::lookDestroyed (*this);
}

Image QoroLookAndFeel::getDialogueBackground (DialogueBackground which)
{
    if (which == DialogueBackground::managePresets)
        return ImageCache::getFromMemory (ClassicAssets::manage_presets_background_png,
                                          (int) ClassicAssets::manage_presets_background_pngSize);
    return ImageCache::getFromMemory (ClassicAssets::save_preset_background_png,
                                      (int) ClassicAssets::save_preset_background_pngSize);
}

// NaN fails every comparison, so testing for >= 0 sends it to the 0.0 branch together with the
// negatives; 1.2 becomes 1.0.
double QoroLookAndFeel::clampedProportion (double proportion) noexcept
{
    // A slider with an empty range gives NaN, an overridden proportion may leave [0, 1].
    return proportion >= 0.0 ? jmin (proportion, 1.0) : 0.0;
}

// Rounds up, so frame 0 shows only at proportion 0 and the slightest turn already moves the
// picture: with a last frame of 10, 0.01 gives frame 1 and 0.25 gives frame 3.
int QoroLookAndFeel::filmstripFrame (double proportion, int lastFrame) noexcept
{
    return jlimit (0, lastFrame, (int) std::ceil ((double) lastFrame * clampedProportion (proportion)));
}

// Tests run in order and ignore alpha, so white, with both red and blue at 255, gets the red halo.
// When no rule matches, halo is left unassigned, so callers must check the result before using it.
bool QoroLookAndFeel::haloForFill (Colour fill, Bitmap& halo) noexcept
{
    if (fill.getRed() == 255)
        halo = Bitmap::smallKnobHaloRed;
    else if (fill.getBlue() == 255)
        halo = Bitmap::smallKnobHaloBlue;
    else if (fill.getRed() == violetHaloFill.getRed() && fill.getGreen() == violetHaloFill.getGreen()
             && fill.getBlue() == violetHaloFill.getBlue())
        halo = Bitmap::smallKnobHaloViolet;
    else
        return false;
    return true;
}

// Follows the same pattern as haloForFill: red at 255 wins over blue at 255, and cap is written
// only when true is returned. The yellow thumb colour set in the constructor therefore selects the
// first cap.
bool QoroLookAndFeel::capForThumb (Colour thumb, bool mouseOver, Bitmap& cap) noexcept
{
    if (thumb.getRed() == 255)
        cap = mouseOver ? Bitmap::smallFaderCap1Over : Bitmap::smallFaderCap1;
    else if (thumb.getBlue() == 255)
        cap = mouseOver ? Bitmap::smallFaderCap2Over : Bitmap::smallFaderCap2;
    else
        return false;
    return true;
}

// Integer division drops the odd pixel: a 101-pixel-wide image is drawn 50 wide.
void QoroLookAndFeel::drawHalfSize (Graphics& g, Bitmap which, int x, int y) const
{
    const auto& image = getBitmap (which);
    g.drawImage (image, x, y, image.getWidth() / 2, image.getHeight() / 2, 0, 0, image.getWidth(), image.getHeight());
}

// Frames are squares stacked top to bottom, each as wide as the strip: in a strip 170 wide, frame
// 2 starts at row 340 and needs a height of at least 510.
void QoroLookAndFeel::drawFilmstripFrame (Graphics& g, Bitmap which, int frame, int x, int y, int size) const
{
    const auto& strip = getBitmap (which);
    const auto side = strip.getWidth();
    // Draws nothing for an empty image or a frame that runs past the end of the strip. Negative
    // frames are not tested here; filmstripFrame never returns one.
    if (side <= 0 || (frame + 1) * side > strip.getHeight())
        return;
    g.drawImage (strip, x, y, size, size, 0, frame * side, side, side);
}

Typeface::Ptr QoroLookAndFeel::getTypefaceForFont (const Font& font)
{
    // A case-sensitive substring test; every other font name, whatever it asks for, is drawn in
    // the Zurich typeface.
    return font.getTypefaceName().contains ("delarge") ? markerTypeface : zurichTypeface;
}

int QoroLookAndFeel::getDefaultScrollbarWidth()
{
    return 13;
}

void QoroLookAndFeel::drawScrollbar (Graphics& g, ScrollBar& scrollbar, int x, int y, int width, int height,
                                     bool isScrollbarVertical, int thumbStartPosition, int thumbSize, bool, bool)
{
    RoundedScrollbar::draw (*this, g, scrollbar, x, y, width, height, isScrollbarVertical, thumbStartPosition, thumbSize);
}

Font QoroLookAndFeel::getPopupMenuFont()
{
    return Font (12.0f);
}

Font QoroLookAndFeel::getMenuBarFont (MenuBarComponent&, int, const String&)
{
    return getPopupMenuFont();
}

void QoroLookAndFeel::drawComboBox (Graphics& g, int, int, bool isButtonDown, int, int, int, int, ComboBox& box)
{
    // Pressed wins over hovered. Passing false leaves child components out of the hover test,
    // which still works over the text because positionComboBoxText makes the label transparent to
    // the mouse.
    const auto which = isButtonDown ? Bitmap::comboBoxDown : box.isMouseOver (false) ? Bitmap::comboBoxOver : Bitmap::comboBox;
    drawHalfSize (g, which, 0, 0);
}

Font QoroLookAndFeel::getComboBoxFont (ComboBox&)
{
    return Font (9.0f);
}

void QoroLookAndFeel::positionComboBoxText (ComboBox& box, Label& label)
{
    // The label starts 17 pixels in and reaches the right edge, with one pixel free above and
    // below: a 100 by 20 box gives 83 by 18.
    label.setBounds (17, 1, box.getWidth() - 17, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
    // Lets clicks on the text reach the combo box itself, which opens the menu and keeps the hover
    // picture right.
    label.setInterceptsMouseClicks (false, false);
}

void QoroLookAndFeel::drawLinearSlider (Graphics& g, int x, int y, int, int height, float, float, float,
                                        Slider::SliderStyle style, Slider& slider)
{
    if (style != Slider::LinearVertical)
        return;

    const auto p = clampedProportion (slider.valueToProportionOfLength (slider.getValue()));
    const auto over = slider.isMouseOver (false);
    // Images are drawn with the opacity of the current colour, so an opaque one is set before the
    // cap is drawn.
    g.setColour (Colours::black);

    // The height alone selects the small fader. getSliderLayout gives the slider its full local
    // bounds, so this agrees with the component height tested in getSliderThumbRadius.
    if (height == smallFaderHeight)
    {
        Bitmap cap;
        if (capForThumb (slider.findColour (Slider::thumbColourId), over, cap))
            drawHalfSize (g, cap, x, y + 66 - (int) (66.0 * p));
        return;
    }

    // Keeps 60 pixels for the cap and uses the rest as travel: at height 200 its top runs from y +
    // 140 at proportion 0 to y at 1.
    drawHalfSize (g, over ? Bitmap::largeFaderCapOver : Bitmap::largeFaderCap, x,
                  y + height - (int) ((height - 60) * p) - 60);
}

int QoroLookAndFeel::getSliderThumbRadius (Slider& slider)
{
    const auto& cap = getBitmap (slider.getHeight() == smallFaderHeight ? Bitmap::smallFaderCap1 : Bitmap::largeFaderCap);
    // A quarter of the image height is half of the cap as drawn, since drawHalfSize halves it: an
    // 80-pixel image appears 40 high and has radius 20.
    return cap.getHeight() / 4;
}

void QoroLookAndFeel::drawRotarySlider (Graphics& g, int x, int y, int width, int height, float, float, float, Slider& slider)
{
    // Not clamped here, because filmstripFrame does that for both knob sizes.
    const auto proportion = slider.valueToProportionOfLength (slider.getValue());
    const auto over = slider.isMouseOver (false);

    // Only the exact sizes 120 by 120 and 60 by 60 are drawn; a knob of another size stays blank.
    // Layers go from back to front: halo, background, frame, overlay.
    if (width == 120 && height == 120)
    {
        if (over)
            drawHalfSize (g, Bitmap::largeKnobHalo, x + 7, y + 7);
        drawHalfSize (g, Bitmap::largeKnobBackground, x + 7, y + 7);
        drawFilmstripFrame (g, Bitmap::largeKnobFilmstrip, filmstripFrame (proportion, largeKnobLastFrame), x + 17, y + 17, 85);
        drawHalfSize (g, Bitmap::largeKnobOverlay, x, y);
    }
    else if (width == 60 && height == 60)
    {
        Bitmap halo;
        // The halo is used only inside this branch, where haloForFill has returned true and so has
        // assigned it.
        if (over && haloForFill (slider.findColour (Slider::rotarySliderFillColourId), halo))
        {
            const auto& image = getBitmap (halo);
            // Scaled to 50 by 50 whatever the image's own size, leaving 5 pixels on each side of
            // the 60-pixel knob.
            g.drawImage (image, x + 5, y + 5, 50, 50, 0, 0, image.getWidth(), image.getHeight());
        }
        g.setColour (Colours::black);
        drawHalfSize (g, Bitmap::smallKnobBackground, x, y);
        // The cast drops the half pixel: at x = 0 the frame starts at 8, and its 44 pixels leave 8
        // on the other side.
        drawFilmstripFrame (g, Bitmap::smallKnobFilmstrip, filmstripFrame (proportion, smallKnobLastFrame),
                            (int) ((float) x + 8.5f), (int) ((float) y + 8.5f), 44);
        drawHalfSize (g, Bitmap::smallKnobOverlay, x, y);
    }
}

// Slider and text box both get the whole component, so the text box takes no room from the slider
// and the size tests in the drawing methods see the full size.
Slider::SliderLayout QoroLookAndFeel::getSliderLayout (Slider& slider)
{
    Slider::SliderLayout layout;
    layout.sliderBounds = slider.getLocalBounds();
    layout.textBoxBounds = slider.getLocalBounds();
    return layout;
}

void QoroLookAndFeel::drawProgressBar (Graphics& g, ProgressBar&, int width, int height, double progress, const String& text)
{
    // A negative progress draws no bar, but the text below still appears.
    if (progress >= 0.0)
    {
        // The bar keeps a 2-pixel margin and stops at full length: at width 104, progress 0.25
        // gives 25 pixels and 1.5 gives 100.
        const auto length = jlimit (0.0, (double) (width - 4), (double) (width - 4) * progress);
        g.setColour (progressColour);
        g.fillRoundedRectangle (Rectangle<float> (2.0f, 2.0f, (float) length, (float) (height - 4)), 5.0f);
    }

    // Drawn after the bar so that the text lies on top of it.
    if (text.isNotEmpty())
    {
        g.setColour (Colours::white);
        g.setFont ((float) height * 0.4f);
        g.drawText (text, 0, 0, width, height, Justification::centred, false);
    }
}
