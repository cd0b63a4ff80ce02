// The button, toggle, group and indicator widgets drawn by the two looks.

#include "LookFixture.h"

#include "ui/look/CustomColourIds.h"
#include "ui/look/KivLookAndFeel.h"
#include "ui/look/QoroModernLookAndFeel.h"
#include "ui/widgets/ChannelIndicatorColour.h"
#include "ui/widgets/IlluminatedButton.h"
#include "ui/widgets/ModernGroupComponent.h"
#include "ui/widgets/ModernToggleButton.h"

using namespace juce;
using looktest::sameColour;

namespace
{
const Colour offColour { 0xff202020 }, onColour { 0xff1bc388 }, textColour { 0xffffffff };

/** A button lit all the way (its fade run to the end). */
std::unique_ptr<IlluminatedButton> litButton (int width, int height, const String& text)
{
    // The label, three colours and a delay-like zero aside, only the text, bounds and toggle state
    // set below decide what the looks paint.
    auto button = std::make_unique<IlluminatedButton> ("lit", offColour, onColour, textColour, 0);
    button->setButtonText (text);
    button->setBounds (0, 0, width, height);
    button->setToggleState (true, dontSendNotification);
    // The fade is stepped by calling the timer callback directly, so no message loop has to run.
    // The cap of 20 steps ends the loop even when the illumination stops short of 1, so a test
    // that depends on full light asserts it afterwards.
    for (int i = 0; i < 20 && button->getIllumination() < 1.0f; ++i)
        button->timerCallback();
    return button;
}

// One matching pixel is enough, and the scan stops there. An empty area gives false, so a test
// that expects no match needs an area where the colour could really turn up.
bool hasColourNear (const Image& image, Rectangle<int> area, Colour colour, int tolerance)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (sameColour (image.getPixelAt (x, y), colour, tolerance))
                return true;
    return false;
}
} // namespace

class ModernWidgets : public looktest::DefaultLook<QoroModernLookAndFeel> {};
class KivWidgets : public looktest::DefaultLook<KivLookAndFeel> {};

TEST_F (ModernWidgets, LitButtonFillsWithItsOnColourAndDrawsItsText)
{
    auto button = litButton (100, 40, "SOLO");
    ASSERT_FLOAT_EQ (button->getIllumination(), 1.0f);
    auto image = looktest::snapshot (*button);

    // Without focus the saturation is taken down to 0.9.
    EXPECT_TRUE (sameColour (image.getPixelAt (8, 20), onColour.withMultipliedSaturation (0.9f)));
    // The area covers x 20 to 79 and y 10 to 29, the middle of the 100 by 40 button.
    EXPECT_TRUE (hasColourNear (image, { 20, 10, 60, 20 }, textColour, 40));   // the text
    // The top eight rows hold no white, which shows that the match above comes from the text and
    // not from the fill or the frame.
    EXPECT_FALSE (hasColourNear (image, { 0, 0, 100, 8 }, textColour, 40));

    // Same button, same area and same tolerance as before, so the property alone can account for
    // the missing text.
    button->getProperties().set ("ignoreText", true);
    EXPECT_FALSE (hasColourNear (looktest::snapshot (*button), { 20, 10, 60, 20 }, textColour, 40));
}

TEST_F (KivWidgets, LitButtonRingsThePillInItsOnColour)
{
    auto button = litButton (100, 30, "MUTE");
    auto image = looktest::snapshot (*button);
    const auto pill = KivLookAndFeel::pillBounds (button->getLocalBounds());

    // Only the top four rows are searched. The wide tolerance lets outline pixels count although
    // smoothing has blended them with what lies behind.
    EXPECT_TRUE (hasColourNear (image, { 40, 0, 20, 4 }, onColour, 60));                   // the pill's outline
    EXPECT_TRUE (sameColour (image.getPixelAt (12, 15), Colour (0xff0c0c0c), 4));          // its frame fill
    EXPECT_EQ (image.getPixelAt (2, 15).getAlpha(), 0);                                     // outside the pill
    EXPECT_TRUE (hasColourNear (image, pill.toNearestInt().reduced (14, 6), textColour, 40)); // the text
}

TEST_F (KivWidgets, RoundButtonBoxAndGlyph)
{
    // The 35-pixel box is larger than the button: centred on 20 pixels it runs from -7.5 to 27.5,
    // so its middle is still pixel 10.
    auto button = litButton (20, 20, {});   // boxed to 35 by 35, centred; a circle
    auto image = looktest::snapshot (*button);
    EXPECT_GT (image.getPixelAt (10, 10).getAlpha(), 0);
    EXPECT_TRUE (sameColour (image.getPixelAt (10, 10), Colour (0xff0c0c0c), 4));
}

TEST_F (ModernWidgets, ToggleDotAndIgnoredColour)
{
    ModernToggleButton toggle (Colours::red, {});
    toggle.setBounds (0, 0, 41, 40);
    auto off = looktest::snapshot (toggle);
    toggle.setToggleState (true, dontSendNotification);
    auto on = looktest::snapshot (toggle);

    // Box centred when there is no text: bx = (41 - 1 - 30) / 2 = 5, the dot in its middle.
    EXPECT_TRUE (sameColour (on.getPixelAt (20, 20), Colours::white, 4));
    // The tolerance of 40 makes this stricter than the check above: the unlit middle may not even
    // come close to white.
    EXPECT_FALSE (sameColour (off.getPixelAt (20, 20), Colours::white, 40));
    // The toggle was built with red, and no pixel near red may appear anywhere, because this look
    // does not use the circle colour it is given.
    EXPECT_FALSE (hasColourNear (on, toggle.getLocalBounds(), Colours::red, 40));
}

TEST_F (KivWidgets, ToggleInItsCircleColourWithTheGreenDot)
{
    ModernToggleButton toggle (Colours::red, {});
    toggle.setBounds (0, 0, 41, 40);
    auto off = looktest::snapshot (toggle);
    // Ten pixels above the dot's place the circle's own colour shows while the toggle is off.
    EXPECT_TRUE (sameColour (off.getPixelAt (20, 12), Colours::red, 4));
    toggle.setToggleState (true, dontSendNotification);
    EXPECT_TRUE (sameColour (looktest::snapshot (toggle).getPixelAt (20, 22), Colour (0xff4eb38a), 4));
}

TEST_F (KivWidgets, FilledGroupAndItsTitle)
{
    ModernGroupComponent group (true, "group", "CLOCK");
    group.setBounds (0, 0, 200, 100);
    auto image = looktest::snapshot (group);
    EXPECT_TRUE (sameColour (image.getPixelAt (100, 80), Colour (0xff262626)));
    // Two pixels from the left edge nothing is painted, so the fill does not reach the component's
    // bounds.
    EXPECT_EQ (image.getPixelAt (2, 50).getAlpha(), 0);
    EXPECT_TRUE (hasColourNear (image, { 15, 10, 60, 14 }, Colours::white, 60));
}

TEST_F (ModernWidgets, GroupDrawsNothingAndIndicatorIsFourHigh)
{
    ModernGroupComponent group (true, "group", "CLOCK");
    group.setBounds (0, 0, 200, 100);
    auto image = looktest::snapshot (group);
    // White is what the title is drawn in by the other look, so its absence shows that the title
    // is left out here.
    EXPECT_FALSE (hasColourNear (image, group.getLocalBounds(), Colours::white, 60));

    ChannelIndicatorColour indicator ("indicator", 1);
    indicator.setBounds (0, 0, 60, 20);
    EXPECT_EQ (indicator.getIndicatorHeight(), 4);
    auto bar = looktest::snapshot (indicator);
    // Row 2 lies inside a bar that is four rows high.
    EXPECT_TRUE (sameColour (bar.getPixelAt (30, 2), Colour (0xff1dc288), 4));
}

TEST_F (KivWidgets, IndicatorIsTenHighWithoutGlow)
{
    ChannelIndicatorColour indicator ("indicator", 0);
    indicator.setBounds (0, 0, 60, 30);
    EXPECT_EQ (indicator.getIndicatorHeight(), 10);
    auto bar = looktest::snapshot (indicator);
    EXPECT_TRUE (sameColour (bar.getPixelAt (30, 9), Colour (0xff3bb386)));
    // Ten rows below the bar's sample the picture is fully transparent, which is where a glow
    // would spread.
    EXPECT_EQ (bar.getPixelAt (30, 20).getAlpha(), 0);
}
