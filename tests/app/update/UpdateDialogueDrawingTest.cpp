// What the bodies of the firmware dialogues draw, by a few pixel facts.

#include "app/update/FirmwareUpdateDialogueComponent.h"
#include "app/update/ModernFirmwareUpdateComponent.h"
#include "app/update/ModernUpdateSourceComponent.h"
#include "app/update/UpdateSourceComponent.h"
#include "tests/app/update/FeedServer.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/PixelFacts.h"
#include "tests/support/ScopedOnDesktop.h"
#include "tests/support/ScopedDefaultLook.h"
#include "ui/look/CustomColourIds.h"
#include "ui/look/KivLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// Draws the dialogue bodies into images in memory and checks single pixels, brightness or the
// bounds of lettering, or asks the controls for their positions, so no reference pictures are
// needed. Tests that build an update source body create a FeedServer first, which therefore
// outlives the body. The progress bar and the keyboard focus change while messages are dispatched,
// so those tests run the message loop before they look.
juce::Image render (juce::Component& c)
{
    // Scale 1 makes one image pixel equal one component unit, so the coordinates in the tests are
    // those of the layout.
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

float brightnessAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getPerceivedBrightness();
}
} // namespace

TEST (UpdateDialogueDrawing, ModernBodiesFillWithTheLooksBackgroundColour)
{
    updatetest::FeedServer feed (500, 1000);
    juce::LookAndFeel_V4 look;
    look.setColour (CustomColourIds::backgroundColourId, juce::Colour (0xff123456));

    ModernFirmwareUpdateComponent firmware;
    ModernUpdateSourceComponent source ("KIV 16", "firmware");

    for (juce::Component* body : { static_cast<juce::Component*> (&firmware), static_cast<juce::Component*> (&source) })
    {
        body->setLookAndFeel (&look);
        const auto image = render (*body);
        EXPECT_EQ (image.getWidth(), 400);
        EXPECT_EQ (image.getHeight(), 300);
        EXPECT_EQ (image.getPixelAt (5, 5), juce::Colour (0xff123456));
        EXPECT_EQ (image.getPixelAt (395, 150), juce::Colour (0xff123456));
        // The divider below the heading (margin 20, heading 16, gap 12).
        EXPECT_NE (image.getPixelAt (200, 49), juce::Colour (0xff123456));
        // Lets go of the look while it still exists; JUCE's debug builds assert when a look is
        // destroyed with components still using it.
        body->setLookAndFeel (nullptr);
    }
}

TEST (UpdateDialogueDrawing, ProgressFillsTheBarFromTheLeft)
{
    ModernFirmwareUpdateComponent body;

    body.setProgress (0.5);
    // The bar keeps its own value; its timer moves the drawn value towards it.
    for (int i = 0; i < 50; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);

    juce::ProgressBar* progress = nullptr;
    for (auto* child : body.getChildren())
        if (child->getName() == "Progress Bar")
            progress = dynamic_cast<juce::ProgressBar*> (child);
    ASSERT_NE (progress, nullptr);
    // Centred in the 70 px below the divider (margin 20, heading 16, gap 12, divider 2).
    EXPECT_EQ (progress->getBounds(), juce::Rectangle<int> (49, 69, 302, 32));

    const auto image = render (*progress);
    const int y = image.getHeight() / 2;
    // At 0.5 the fill ends near x = 151 of 302, so 40 lies inside it and 260 beyond. The absolute
    // difference allows a fill darker or lighter than the rest.
    EXPECT_GT (std::abs (brightnessAt (image, 40, y) - brightnessAt (image, 260, y)), 0.05f)
        << "the filled left half differs from the empty right half";
}

TEST (UpdateDialogueDrawing, ClassicBodiesDrawTheirPictures)
{
    updatetest::FeedServer feed (500, 1000);
    FirmwareUpdateDialogueComponent firmware;
    UpdateSourceComponent source ("KIV 16", "firmware");

    for (juce::Component* body : { static_cast<juce::Component*> (&firmware), static_cast<juce::Component*> (&source) })
    {
        const auto image = render (*body);
        // The dark title band with light lettering, over a lighter panel.
        EXPECT_LT (brightnessAt (image, 5, 20), 0.25f);
        EXPECT_GT (brightnessAt (image, 5, 120), 0.25f);
        bool lettering = false;
        for (int x = 100; x < 300 && ! lettering; ++x)
            lettering = brightnessAt (image, x, 30) > 0.7f;
        EXPECT_TRUE (lettering);
    }
}

TEST (UpdateDialogueDrawing, APathLongerThanItsFieldShowsFromItsStart)
{
    updatetest::FeedServer feed (500, 1000);
    UpdateSourceComponent classic ("KIV 16", "firmware");
    ModernUpdateSourceComponent modern ("KIV 16", "firmware");
    const juce::String path ("/home/user/firmware/releases/kiv16-4.2.0.bin");

    for (UpdateSourceBody* body : { static_cast<UpdateSourceBody*> (&classic), static_cast<UpdateSourceBody*> (&modern) })
    {
        auto& editor = body->getPathEditor();
        // The editor's first child is the viewport that scrolls its text; the assertion below
        // catches a JUCE whose editor is built differently.
        auto* view = dynamic_cast<juce::Viewport*> (editor.getChildComponent (0));
        ASSERT_NE (view, nullptr);
        editor.setText (path);
        ASSERT_GT (editor.getTextWidth(), editor.getWidth()) << "the path must not fit";
        EXPECT_EQ (view->getViewPositionX(), 0);
        EXPECT_EQ (editor.getText(), path) << "the editor keeps the full path";

        // Nothing but the user's editing scrolls it away from the start.
        editor.moveCaretToEnd();
        // The body is not on the desktop, so the editor cannot hold the keyboard focus; with focus
        // the same caret move does scroll, as the last test shows.
        EXPECT_EQ (view->getViewPositionX(), 0);
    }
}

TEST (UpdateDialogueDrawing, TheModernOptionsTakeTheLooksColours)
{
    testsupport::ScopedDefaultLook<KivLookAndFeel> look;
    updatetest::FeedServer feed (500, 1000);
    ModernUpdateSourceComponent body ("KIV 16", "firmware");
    const auto disc = look->findColour (juce::TextButton::buttonColourId);
    const auto dot = look->findColour (CustomColourIds::productToggleColourId);

    int chosen = 0;
    for (auto* option : { &body.getWebOption(), &body.getFileOption() })
    {
        ASSERT_EQ (option->getBounds().getWidth(), 30);
        ASSERT_EQ (option->getBounds().getHeight(), 30);
        const auto image = option->createComponentSnapshot (option->getLocalBounds(), true, 1.0f);

        // A 26.4-pixel disc centred at (14.5, 17), with a dot half as wide in its middle when chosen.
        EXPECT_EQ (image.getPixelAt (14, 7), disc) << option->getName();
        // The disc's radius is 13.2 and the dot's 6.6. The pixel at (14, 7) is about 10 above the
        // centre, so it shows the disc either way; this one is in the middle and changes with the
        // choice.
        EXPECT_EQ (image.getPixelAt (14, 17), option->getToggleState() ? dot : disc) << option->getName();
        chosen += option->getToggleState() ? 1 : 0;
    }
    // Exactly one chosen option also means that both the dot and the plain disc were checked.
    EXPECT_EQ (chosen, 1);
}

TEST (UpdateDialogueDrawing, ClassicOptionLabelsLineUpWithTheirRadios)
{
    updatetest::FeedServer feed (500, 1000);
    UpdateSourceComponent body ("KIV 16", "firmware");
    const auto image = render (body);
    const auto isLettering = [] (juce::Colour c) { return c.getPerceivedBrightness() > 0.65f; };

    // Each label between its radio (25 pixels square at the option's top left) and the next
    // control on its row.
    const struct { juce::Button* radio; int right; } rows[] = {
        { &body.getWebOption(), body.getVersionLabel().getX() },
        { &body.getFileOption(), body.getPathEditor().getX() },
    };
    for (auto& row : rows)
    {
        const auto radio = row.radio->getBounds().withSize (25, 25);
        // Leaves one pixel free beside the radio and the next control, and reaches 30 above and
        // below the 25-pixel radio, so a label that has slipped can still be measured.
        const auto area = juce::Rectangle<int>::leftTopRightBottom (radio.getRight() + 1, radio.getY() - 30, row.right - 1, radio.getBottom() + 30);
        const auto label = testsupport::inkBounds (image, area, isLettering);
        ASSERT_FALSE (label.isEmpty()) << row.radio->getName();
        // Centres are taken as floats because a 25-pixel square has its middle at a half pixel,
        // which whole numbers would lose.
        EXPECT_NEAR (label.toFloat().getCentreY(), radio.toFloat().getCentreY(), 1.5f) << row.radio->getName() << " " << label.toString();
    }
}

TEST (UpdateDialogueDrawing, WhileEditedThePathFieldFollowsTheCaretAndShowsTheStartWhenLeft)
{
    updatetest::FeedServer feed (500, 1000);
    ModernUpdateSourceComponent body ("KIV 16", "firmware");
    // JUCE gives keyboard focus only to components that are showing, so the body needs a window.
    // Declared after the body, this ends before it.
    testsupport::ScopedOnDesktop onDesktop (body);
    auto& editor = body.getPathEditor();
    auto* view = dynamic_cast<juce::Viewport*> (editor.getChildComponent (0));
    ASSERT_NE (view, nullptr);

    editor.grabKeyboardFocus();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return editor.hasKeyboardFocus (true); }, 2000));
    editor.setText ("/home/user/firmware/releases/kiv16-4.2.0.bin");
    editor.moveCaretToEnd();
    EXPECT_GT (view->getViewPositionX(), 0) << "the caret at the end stays in sight";

    editor.giveAwayKeyboardFocus();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! editor.hasKeyboardFocus (true); }, 2000));
    // The text was not set again, so it is the loss of focus that brings the start back.
    EXPECT_EQ (view->getViewPositionX(), 0);
}
