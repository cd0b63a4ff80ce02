// Texts in places narrower than the text: the meter's number, the product fader's scale on a
// narrow fader and the modern look's preamp buttons keep every character on one line.

#include "LookFixture.h"

#include "ui/look/FittedText.h"
#include "ui/look/KivLookAndFeel.h"
#include "ui/look/QoroModernLookAndFeel.h"
#include "ui/widgets/IlluminatedButton.h"
#include "ui/widgets/MeterGroupComponent.h"

using namespace juce;

namespace
{
/** The rows and columns that hold anything drawn in the area of an image drawn on transparency. */
struct Ink
{
    Range<int> rows, columns;
};

template <typename IsInk>
Ink inkIn (const Image& image, Rectangle<int> area, IsInk&& isInk)
{
    Ink ink;
    bool any = false;
    area = area.getIntersection (image.getBounds());

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (isInk (image.getPixelAt (x, y)))
            {
                ink.rows = any ? ink.rows.getUnionWith ({ y, y + 1 }) : Range<int> (y, y + 1);
                ink.columns = any ? ink.columns.getUnionWith ({ x, x + 1 }) : Range<int> (x, x + 1);
                any = true;
            }

    return ink;
}

Ink inkOnTransparency (const Image& image, Rectangle<int> area)
{
    return inkIn (image, area, [] (Colour c) { return c.getAlpha() > 60; });
}

/** Draws a vertical fader of the look with its thumb at the bottom, on transparency. */
Image drawFader (LookAndFeel& look, int width, int height)
{
    Slider fader (Slider::LinearVertical, Slider::NoTextBox);
    fader.setBounds (0, 0, width, height);
    return looktest::paintImage (width, height, [&] (Graphics& g)
    {
        look.drawLinearSlider (g, 0, 0, width, height, (float) height, 0.0f, (float) height, Slider::LinearVertical, fader);
    });
}
} // namespace

TEST (FittedText, KeepsAFontThatFitsAndLowersOneThatDoesNot)
{
    const Font font (20.0f);
    const auto natural = font.getStringWidthFloat ("INST");

    EXPECT_FLOAT_EQ (FittedText::fontToFit (font, "INST", natural + 1.0f, 1.0f).getHeight(), 20.0f);
    EXPECT_FLOAT_EQ (FittedText::fontToFit (font, "INST", natural * 0.75f).getHeight(), 20.0f);   // squashing is enough

    const auto lowered = FittedText::fontToFit (font, "INST", natural * 0.4f);
    EXPECT_LT (lowered.getHeight(), 20.0f);
    EXPECT_LE (lowered.getStringWidthFloat ("INST") * Font::getDefaultMinimumHorizontalScaleFactor(), natural * 0.4f);

    EXPECT_GE (FittedText::fontToFit (font, "INST", 0.0f).getHeight(), 1.0f);        // no room: still a font
    EXPECT_FLOAT_EQ (FittedText::fontToFit (font, "", 1.0f).getHeight(), 20.0f);
}

class KivNarrowText : public looktest::DefaultLook<KivLookAndFeel> {};
class ModernNarrowText : public looktest::DefaultLook<QoroModernLookAndFeel> {};

// The talkback strip's fader is 57 pixels wide: a label column of 6.5 pixels, where "+6" and
// "10" used to lose every character after the first.
TEST_F (KivNarrowText, ScaleLabelsOfANarrowFaderKeepEveryCharacter)
{
    const int height = 300;   // above 250: all ten labels
    const auto narrow = drawFader (*look, 57, height);
    const auto wide = drawFader (*look, 90, height);
    const auto narrowColumn = (int) std::ceil (57 / 2.0 - 22.0), wideColumn = (int) std::ceil (90 / 2.0 - 22.0);

    for (const auto& label : KivLookAndFeel::faderLabels (0, height, (float) height))
    {
        const auto narrowInk = inkOnTransparency (narrow, { 0, label.y - 5, narrowColumn + 1, 11 });
        const auto wideInk = inkOnTransparency (wide, { 0, label.y - 5, wideColumn + 1, 11 });
        ASSERT_GT (wideInk.columns.getLength(), 0) << label.index;

        // Squashed or lowered to about two thirds, but never down to one character of two.
        EXPECT_GE (narrowInk.columns.getLength(), (int) (wideInk.columns.getLength() * 0.6)) << label.index;
        EXPECT_LE (narrowInk.columns.getEnd(), narrowColumn + 1) << label.index;
    }
}

// The preamp's square buttons: 35 pixels beside the instrument button, 46 without it.
TEST_F (ModernNarrowText, PreampButtonTextsAreDrawnNotEllipsed)
{
    for (const auto& text : { String ("48V"), String ("INST") })
        for (int side : { 35, 46 })
        {
            IlluminatedButton button ("preamp", Colour (0xff0f0f0f), Colours::white, Colours::white, 0);
            button.setButtonText (text);
            button.setBounds (0, 0, side, side);

            const auto image = looktest::paintImage (side, side, [&] (Graphics& g)
            {
                look->drawIlluminatedButtonText (g, button, Colours::white, false);
            });
            const auto ink = inkOnTransparency (image, image.getBounds());

            // "..." is a row of dots two or three pixels high; the text stands as high as its capitals.
            EXPECT_GE (ink.rows.getLength(), 6) << text << " on " << side;
            EXPECT_GE (ink.columns.getLength(), 8) << text << " on " << side;
        }
}

// A meter group narrower than a mono strip's leaves its meter 18 pixels: "-128" came out as "-1"
// over "28".
template <typename Fixture>
void expectMeterNumberOnOneLine (Fixture&)
{
    for (int width : { 24, 30, 40 })
    {
        MeterGroupComponent group (1);
        group.setBounds (0, 0, width, 300);
        auto& meter = *group.getMeter (0);
        ASSERT_EQ (meter.getLevelLabel().getText(), "-128");

        const auto text = meter.getLevelLabel().findColour (Label::textColourId);
        const auto image = looktest::snapshot (group);
        const auto ink = inkIn (image, meter.getLevelLabel().getBounds() + meter.getPosition(),
                                [text] (Colour c) { return looktest::sameColour (c, text, 40); });

        EXPECT_GE (ink.rows.getLength(), 3) << width;
        EXPECT_LE (ink.rows.getLength(), 11) << width;   // one line of a 10-pixel font
    }
}

TEST_F (KivNarrowText, MeterNumberStaysOnOneLine) { expectMeterNumberOnOneLine (*this); }
TEST_F (ModernNarrowText, MeterNumberStaysOnOneLine) { expectMeterNumberOnOneLine (*this); }
