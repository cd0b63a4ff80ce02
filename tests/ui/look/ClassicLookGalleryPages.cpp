// Gallery pages of the classic look: the standard controls at the sizes it draws (in every
// look), and its bitmaps and dialog backgrounds (in the classic look).

#include "tests/ui/gallery/Gallery.h"
#include "ui/look/QoroLookAndFeel.h"

namespace
{
// A rotary slider from 0 to 1 without a text box, for showing one fixed position.
std::unique_ptr<juce::Slider> knob (double value, juce::Colour fill = {})
{
    auto s = std::make_unique<juce::Slider> (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox);
    s->setRange (0.0, 1.0);
    s->setValue (value, juce::dontSendNotification);
    // A default-made colour is transparent and so means no choice: the look's own fill colour
    // stays in force.
    if (! fill.isTransparent())
        s->setColour (juce::Slider::rotarySliderFillColourId, fill);
    return s;
}

// The vertical counterpart of knob; here the optional colour goes to the thumb, and a transparent
// one again leaves the look's own.
std::unique_ptr<juce::Slider> fader (double value, juce::Colour thumb = {})
{
    auto s = std::make_unique<juce::Slider> (juce::Slider::LinearVertical, juce::Slider::NoTextBox);
    s->setRange (0.0, 1.0);
    s->setValue (value, juce::dontSendNotification);
    if (! thumb.isTransparent())
        s->setColour (juce::Slider::thumbColourId, thumb);
    return s;
}

/** Progress at a fixed value; the bar reads it through a reference. */
struct FixedProgress : public juce::Component
{
    explicit FixedProgress (double v) : value (v) { addAndMakeVisible (bar); }
    void resized() override { bar.setBounds (getLocalBounds()); }

    // Declared before bar, so that it already has its value when bar is constructed with a
    // reference to it.
    double value;
    juce::ProgressBar bar { value };
};

/** Paints the bitmaps at the size the look draws them; filmstrips show three frames. */
struct BitmapSheet : public juce::Component
{
    explicit BitmapSheet (QoroLookAndFeel& l) : look (l) {}

    // Lays the bitmaps out in three rows that start at x 10, with x moving right after each
    // picture. The steps are fixed numbers and not taken from the bitmaps, so a bitmap of another
    // size needs its step changed by hand.
    void paint (juce::Graphics& g) override
    {
        using B = QoroLookAndFeel::Bitmap;
        g.fillAll (juce::Colour (0xff2b2d31));
        // drawImage takes its opacity from the current colour, so an opaque one is set before any
        // bitmap is drawn.
        g.setColour (juce::Colours::black);
        int x = 10;
        // Draws the whole bitmap at half its width and height: 200 by 200 pixels cover 100 by 100.
        const auto half = [&] (B which, int left, int top) {
            const auto& image = look.getBitmap (which);
            g.drawImage (image, left, top, image.getWidth() / 2, image.getHeight() / 2, 0, 0, image.getWidth(), image.getHeight());
        };
        // A filmstrip is a column of square frames, each as high as the strip is wide. With a
        // width of 160, index 50 is cut from y 8000 and drawn 80 by 80. The index has to stay
        // below the number of frames.
        const auto frame = [&] (B which, int index, int left, int top) {
            const auto& strip = look.getBitmap (which);
            const auto side = strip.getWidth();
            g.drawImage (strip, left, top, side / 2, side / 2, 0, index * side, side, side);
        };

        for (auto which : { B::largeKnobHalo, B::largeKnobBackground })
        {
            half (which, x, 10);
            x += 115;
        }
        // The two pictures before have moved x to 240, so the frames land at 240, 335 and 430 and
        // the overlay at 525. Index 100 needs a strip of at least 101 frames.
        for (int index : { 0, 50, 100 })
        {
            frame (B::largeKnobFilmstrip, index, x, 20);
            x += 95;
        }
        half (B::largeKnobOverlay, x, 10);

        x = 10;
        for (auto which : { B::smallKnobHaloRed, B::smallKnobHaloBlue, B::smallKnobHaloViolet })
        {
            half (which, x, 140);
            x += 60;
        }
        half (B::smallKnobBackground, x, 140);
        x += 70;
        // These start at x 260, after three halos 60 apart and a background 70 wide in steps;
        // index 60 needs at least 61 frames.
        for (int index : { 0, 30, 60 })
        {
            frame (B::smallKnobFilmstrip, index, x, 148);
            x += 52;
        }
        half (B::smallKnobOverlay, x, 140);

        x = 10;
        for (auto which : { B::smallFaderCap1, B::smallFaderCap1Over, B::smallFaderCap2, B::smallFaderCap2Over })
        {
            half (which, x, 220);
            x += 35;
        }
        for (auto which : { B::largeFaderCap, B::largeFaderCapOver })
        {
            half (which, x, 220);
            x += 50;
        }
        // By now x is 250 (10 + 4 * 35 + 2 * 50) and stays there, so the three combo box states
        // stack at y 220, 250 and 280.
        int y = 220;
        for (auto which : { B::comboBox, B::comboBoxOver, B::comboBoxDown })
        {
            half (which, x, y);
            y += 30;
        }
    }

    // Held by reference and read at each paint, so the look has to outlive the sheet.
    QoroLookAndFeel& look;
};

// Places the two backgrounds side by side with a gap of 20: 400 + 20 + 400 gives the width of 820
// that its page asks for.
struct DialogueBackgrounds : public juce::Component
{
    void paint (juce::Graphics& g) override
    {
        using D = QoroLookAndFeel::DialogueBackground;
        g.fillAll (juce::Colours::white);
        g.drawImage (QoroLookAndFeel::getDialogueBackground (D::managePresets), { 0.0f, 0.0f, 400.0f, 600.0f });
        g.drawImage (QoroLookAndFeel::getDialogueBackground (D::savePreset), { 420.0f, 0.0f, 400.0f, 300.0f });
    }
};
} // namespace

// The commas in this body split it into several macro arguments, which the variadic parameter of
// GALLERY_PAGE joins again. The coordinates are absolute on the 700 by 430 board, and the captions
// sit 18 pixels above what they name.
GALLERY_PAGE ("look/classic-controls", [] (gallery::Context&) -> std::unique_ptr<juce::Component> {
    auto board = std::make_unique<gallery::Board> (700, 430);

    const double positions[] = { 0.0, 0.5, 1.0 };
    for (int i = 0; i < 3; ++i)
    {
        // Columns are 130 apart, so the knobs of 120 stand at x 10, 140 and 270.
        board->add (knob (positions[i]), { 10 + i * 130, 20, 120, 120 });
        board->caption ("p " + juce::String (positions[i]), { 10 + i * 130, 2, 120, 14 });
    }
    const juce::Colour fills[] = { juce::Colour (255, 0, 0), juce::Colour (0, 0, 255), juce::Colour (180, 129, 208) };
    // Gives the values 0.25, 0.5 and 0.75 at x 410, 480 and 550, one for each fill colour.
    for (int i = 0; i < 3; ++i)
        board->add (knob (0.25 * (i + 1), fills[i]), { 410 + i * 70, 20, 60, 60 });
    board->caption ("small knobs", { 410, 2, 200, 14 });

    board->add (fader (0.3), { 410, 110, 25, 96 });
    board->add (fader (0.7, juce::Colour (0xff0000ff)), { 450, 110, 25, 96 });
    board->add (fader (0.5), { 500, 110, 40, 200 });
    board->caption ("faders", { 410, 92, 130, 14 });

    auto& combo = board->add (std::make_unique<juce::ComboBox>(), { 10, 170, 224, 24 });
    // Item ids count up from 1, so the id 2 selected next is "48 kHz".
    combo.addItemList ({ "44.1 kHz", "48 kHz", "96 kHz" }, 1);
    combo.setSelectedId (2, juce::dontSendNotification);
    board->caption ("combo box", { 10, 152, 224, 14 });

    board->add (std::make_unique<FixedProgress> (0.5), { 10, 220, 204, 20 });
    board->caption ("progress 0.5", { 10, 202, 204, 14 });

    auto& horizontal = board->add (std::make_unique<juce::ScrollBar> (false), { 10, 270, 300, 13 });
    horizontal.setAutoHide (false);
    horizontal.setRangeLimits (0.0, 100.0);
    // Start and size, not start and end: the thumb covers 30 to 55 of 100.
    horizontal.setCurrentRange (30.0, 25.0);
    auto& vertical = board->add (std::make_unique<juce::ScrollBar> (true), { 330, 170, 13, 150 });
    vertical.setAutoHide (false);
    vertical.setRangeLimits (0.0, 100.0);
    // Covers 10 to 50 of 100.
    vertical.setCurrentRange (10.0, 40.0);
    board->caption ("scroll bars", { 10, 252, 300, 14 });

    for (auto [name, y] : { std::pair<const char*, int> { "Zurich BdEx BT", 300 }, { "delarge marker pen", 330 } })
    {
        // The name serves three times: as the component's name, as the start of the shown text
        // and, in the font below, as the typeface.
        auto& label = board->add (std::make_unique<juce::Label> (name, juce::String (name) + ": Preset 12 - Main Mix"), { 10, y, 390, 26 });
        label.setFont (juce::Font (name, 18.0f, juce::Font::plain));
    }
    board->add (std::make_unique<juce::TextButton> ("Load"), { 10, 380, 100, 30 });
    return board;
})

namespace
{
/** A page that shows its content only in the classic look, and a caption in the others. */
std::unique_ptr<juce::Component> classicOnly (gallery::Context& context, int width, int height, const juce::String& caption,
                                              const std::function<std::unique_ptr<juce::Component> (QoroLookAndFeel&)>& make)
{
    auto board = std::make_unique<gallery::Board> (width, height);
    // Tests the look's type and not its registered name, so a look derived from QoroLookAndFeel
    // would show the content too.
    if (auto* classic = dynamic_cast<QoroLookAndFeel*> (&context.look))
        board->add (make (*classic), board->getLocalBounds());
    else
        board->caption (caption, board->getLocalBounds());
    return board;
}
} // namespace

GALLERY_PAGE ("look/classic-bitmaps", [] (gallery::Context& context) {
    return classicOnly (context, 640, 320, "the classic look's bitmaps",
                        [] (QoroLookAndFeel& look) { return std::make_unique<BitmapSheet> (look); });
})

GALLERY_PAGE ("look/classic-dialogue-backgrounds", [] (gallery::Context& context) {
    return classicOnly (context, 820, 600, "the classic preset dialogs' backgrounds",
                        [] (QoroLookAndFeel&) { return std::make_unique<DialogueBackgrounds>(); });
})
