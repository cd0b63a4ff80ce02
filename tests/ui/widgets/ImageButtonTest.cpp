/*
 * Checks a family of picture-based buttons: their texts and sizes, which picture each state
 * selects, how that picture is painted, where captions land, and the modifier keys that OkButton
 * passes on. The table-driven tests name a button by a short string, and Buttons::get wraps it in
 * a Probe so that one loop can handle unrelated classes. A Probe refers into its button, so the
 * Buttons object has to outlive it. Each test builds its own buttons, but rows within a test share
 * them and must set whatever state they depend on.
 */
#include "tests/support/PixelFacts.h"
#include "ui/widgets/BrowseButton.h"
#include "ui/widgets/CancelButton.h"
#include "ui/widgets/ChannelLinkButton.h"
#include "ui/widgets/DeleteButton.h"
#include "ui/widgets/LargeSaveButton.h"
#include "ui/widgets/NextButton.h"
#include "ui/widgets/OkButton.h"
#include "ui/widgets/RadioButton.h"
#include "ui/widgets/UpdateButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
/** What a test needs of any image button, whatever its base. */
struct Probe
{
    juce::Button& button;
    // A callable rather than a member call, because juce::Button itself has no chooseImage.
    std::function<int (bool highlighted, bool down)> choose;
    const std::vector<juce::Image>& images;
    int width, height;
};

// Accepts any class derived from juce::Button that also offers chooseImage, getImages,
// getFixedWidth and getFixedHeight; no other shared base is needed.
template <class B>
Probe probe (B& b)
{
    // The lambda captures the button by reference, so it sees toggle changes made after the probe
    // was built, while width and height are copied here once.
    return { b, [&b] (bool h, bool d) { return b.chooseImage (h, d); }, b.getImages(), b.getFixedWidth(), b.getFixedHeight() };
}

struct Buttons
{
    BrowseButton browse;
    DeleteButton del;
    LargeSaveButton save;
    CancelButton cancel;
    NextButton next;
    OkButton ok;
    UpdateButton update;
    RadioButton radio;
    ChannelLinkButton link;

    Probe get (const juce::String& name)
    {
        if (name == "browse") return probe (browse);
        if (name == "delete") return probe (del);
        if (name == "save") return probe (save);
        if (name == "cancel") return probe (cancel);
        if (name == "next") return probe (next);
        if (name == "ok") return probe (ok);
        if (name == "update") return probe (update);
        if (name == "radio") return probe (radio);
        // Reached by "link" and by any name not matched above, so a new button needs its own line
        // before this one.
        return probe (link);
    }
};
} // namespace

// Pictures are stored at double resolution: the 40 by 45 browse button must hold two pictures of
// 80 by 90 pixels.
TEST (ImageButtons, NamesSizesAndPicturesAtTwiceTheSize)
{
    struct Case
    {
        const char* button;
        const char* text;
        int width, height, pictures;
    } const cases[] = {
        { "browse", "Browse Button", 40, 45, 2 }, { "delete", "Delete Button", 40, 40, 2 },
        { "save", "Large Save Button", 120, 60, 3 }, { "cancel", "Cancel Button", 120, 60, 4 },
        { "next", "Next Button", 120, 60, 4 },       { "ok", "Ok Button", 120, 60, 4 },
        { "update", "", 120, 60, 4 },                { "radio", "Radio Button", 25, 25, 4 },
        { "link", "Channel Link Button", 35, 35, 6 },
    };

    Buttons buttons;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button);
        auto p = buttons.get (c.button);
        EXPECT_EQ (p.button.getButtonText(), c.text);
        EXPECT_EQ (p.button.getWidth(), c.width);
        EXPECT_EQ (p.button.getHeight(), c.height);
        // Stops the test on a wrong count, before the loop measures the individual pictures.
        ASSERT_EQ ((int) p.images.size(), c.pictures);
        for (auto& image : p.images)
        {
            EXPECT_EQ (image.getWidth(), 2 * c.width);
            EXPECT_EQ (image.getHeight(), 2 * c.height);
        }
    }
    EXPECT_EQ (buttons.radio.getName(), "Radio Button");
}

// The toggle state lives in the button, while highlighted and down are passed as arguments, so no
// mouse is needed. Picture numbers count from 0. For "ok", being on adds 2 and being highlighted
// or down adds 1, so on with down gives 3. For "cancel", highlighting a button that is on gives
// the pressed picture 2 instead of 3.
TEST (ImageButtons, TheBitmapEachStateChooses)
{
    struct Case
    {
        const char* button;
        bool on, highlighted, down;
        int picture;
    } const cases[] = {
        // normal, over
        { "browse", false, false, false, 0 }, { "browse", false, true, false, 1 }, { "browse", false, false, true, 1 },
        { "delete", true, false, false, 0 },  { "delete", false, true, true, 1 },
        // normal, over, down
        { "save", false, false, false, 0 }, { "save", false, true, false, 1 }, { "save", false, true, true, 2 },
        // off, off over, pressed, on
        { "cancel", false, false, false, 0 }, { "cancel", false, true, false, 1 }, { "cancel", false, false, true, 2 },
        { "cancel", true, false, false, 3 },  { "cancel", true, true, false, 2 },  { "cancel", true, false, true, 2 },
        { "next", true, false, false, 3 },    { "next", false, true, false, 1 },
        // off, off over, on, on over
        { "ok", false, false, false, 0 }, { "ok", false, true, false, 1 }, { "ok", false, false, true, 1 },
        { "ok", true, false, false, 2 },  { "ok", true, true, false, 3 },  { "ok", true, false, true, 3 },
        { "update", true, false, false, 2 }, { "radio", false, true, false, 1 }, { "radio", true, false, true, 3 },
        // 3 when on, plus 2 when down, else 1 when highlighted
        { "link", false, false, false, 0 }, { "link", false, true, false, 1 }, { "link", false, true, true, 2 },
        { "link", true, false, false, 3 },  { "link", true, true, false, 4 },  { "link", true, false, true, 5 },
    };

    Buttons buttons;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.button << " on " << c.on << " highlighted " << c.highlighted << " down " << c.down);
        auto p = buttons.get (c.button);
        // Set for every row, off included, because the buttons are shared and an earlier row may
        // have left this one on. No click callbacks are wanted here.
        p.button.setToggleState (c.on, juce::dontSendNotification);
        EXPECT_EQ (p.choose (c.highlighted, c.down), c.picture);
    }
}

TEST (ImageButtons, PaintsTheChosenPictureScaledIntoItsSize)
{
    // The button is 35 pixels square and its pictures are 70, so painting has to halve them.
    ChannelLinkButton link;
    for (bool on : { false, true })
    {
        link.setToggleState (on, juce::dontSendNotification);
        const auto& picture = link.getImages()[(size_t) link.chooseImage (false, false)];
        const auto shown = link.createComponentSnapshot (link.getLocalBounds(), true, 1.0f);

        // A flat spot of the picture (inside its rounded frame, off the chain) matches.
        const auto expected = picture.getPixelAt (10, 10);
        // Half of the picture's (10, 10), because the snapshot is taken at scale 1.
        const auto actual = shown.getPixelAt (5, 5);
        // Eight levels of tolerance leave room for the resampling done while scaling down.
        EXPECT_NEAR (actual.getRed(), expected.getRed(), 8) << "on " << on;
        EXPECT_NEAR (actual.getGreen(), expected.getGreen(), 8) << "on " << on;
    }
}

// Each of the five captioned buttons is painted in six states, on and off times normal,
// highlighted and down, since every picture carries its own caption and could be off centre by
// itself.
TEST (ImageButtons, CaptionsSitInTheMiddleOfTheirButtons)
{
    Buttons buttons;
    for (const char* name : { "save", "cancel", "next", "ok", "update" })
    {
        auto p = buttons.get (name);
        for (bool on : { false, true })
            for (int state = 0; state < 3; ++state) // normal, highlighted, down
            {
                p.button.setToggleState (on, juce::dontSendNotification);
                // This state is what the snapshot paints from.
                p.button.setState (state == 0 ? juce::Button::buttonNormal
                                              : state == 1 ? juce::Button::buttonOver : juce::Button::buttonDown);
                // Used only to name the picture in a failure message; it has no influence on the
                // drawing.
                const auto index = p.choose (state == 1, state == 2);
                SCOPED_TRACE (testing::Message() << name << " picture " << index);
                const auto shown = p.button.createComponentSnapshot (p.button.getLocalBounds(), true, 1.0f);

                // Inside the rounded frame the caption is the only thing that differs from the fill.
                const auto fill = shown.getPixelAt (10, p.height / 2);
                // Equal margins on opposite sides keep the search area centred, so cropping the
                // frame does not bias the result. For a 120 by 60 button it spans x 8 to 112 and y
                // 6 to 54.
                const auto inside = juce::Rectangle<int> (8, 6, p.width - 16, p.height - 12);
                const auto caption = testsupport::inkBounds (shown, inside, [fill] (juce::Colour c) { return testsupport::differsFrom (c, fill, 40); });
                // The centre of an empty rectangle would say nothing about a caption, so the test
                // ends here if none was found.
                ASSERT_FALSE (caption.isEmpty());
                // Converted to float first because integer rectangles round their centre: a
                // caption from y 20 to 41 is centred at 30.5, not 30.
                EXPECT_NEAR (caption.toFloat().getCentreY(), p.height / 2.0f, 1.0f) << caption.toString();
                EXPECT_NEAR (caption.toFloat().getCentreX(), p.width / 2.0f, 1.0f) << caption.toString();
            }
    }
}

TEST (ImageButtons, OkButtonReportsTheModifierKeys)
{
    OkButton ok;
    bool shiftSeen = false;
    ok.onClickWithModifiers = [&] (const juce::ModifierKeys& mods) { shiftSeen = mods.isShiftDown(); };
    // The current modifiers are a static shared by the whole process, so they are put back before
    // the check to keep shift from leaking into later tests.
    const auto saved = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    // A new button is off, so switching it on is a real change and sends the click. The callback
    // has to run within this call, while shift is still set.
    ok.setToggleState (true, juce::sendNotification);
    juce::ModifierKeys::currentModifiers = saved;
    EXPECT_TRUE (shiftSeen);
}
