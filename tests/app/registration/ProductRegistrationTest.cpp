/*
 * Drives the registration dialogue with a fake browser and checks what it reports to its owner,
 * the address it opens, its layout and its drawn check box. The fixture plays the owner: open()
 * builds and shows the dialogue, the callback records each report in closings, and a report with
 * deleteRequest set destroys the dialogue from inside the call. Tests stand in for the web engine
 * by calling pageLoaded on the fake. The registry file and base address come from environment
 * variables, which SetUp sets before a dialogue exists.
 */
#include "app/registration/BrowserEmulationSetting.h"
#include "app/registration/ProductRegistrationDialogue.h"
#include "tests/app/registration/FakeRegistrationBrowser.h"
#include "tests/support/MessageLoop.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// One call of the owner's callback, kept so that a test can compare the whole sequence of calls,
// order and count included.
struct Closing
{
    bool dontShowAgain;
    bool deleteRequest;
    bool operator== (const Closing& other) const { return dontShowAgain == other.dontShowAgain && deleteRequest == other.deleteRequest; }
};

// Lets a failed comparison print the calls as readable pairs, such as (1, 0), instead of raw
// bytes.
std::ostream& operator<< (std::ostream& out, const Closing& c)
{
    return out << "(" << c.dontShowAgain << ", " << c.deleteRequest << ")";
}

class RegistrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv ("KIV_REGISTRY_FILE", registry.getFile().getFullPathName().toRawUTF8(), 1);
        ::setenv ("KIV_REGISTRATION_BASE_ADDRESS", "https://register.test/kiv/", 1);
    }

    void TearDown() override
    {
        // The dialogue goes first because its destructor reports to closings, which is declared
        // after it and would be destroyed before it if this were left to the fixture's own
        // destruction.
        dialogue.reset();
        ::unsetenv ("KIV_REGISTRY_FILE");
        ::unsetenv ("KIV_REGISTRATION_BASE_ADDRESS");
    }

    // Opens the page as the window manager does: the close button's call deletes the dialogue.
    void open (bool dontShowAgain, const juce::String& serial = "KIV-0001", const juce::String& product = "KIV 8")
    {
        dialogue = std::make_unique<ProductRegistrationDialogue> (
            dontShowAgain,
            [this] (bool flag, bool deleteRequest) {
                // The report is stored before the reset, since the reset runs the dialogue's
                // destructor, which calls back here with deleteRequest false. That nested call
                // only adds its entry, so the close button leaves two entries in this order.
                closings.push_back ({ flag, deleteRequest });
                if (deleteRequest)
                    dialogue.reset();
            },
            [this] {
                // The dialogue owns the fake; the fixture keeps a plain pointer to it for reading
                // addresses and reporting pages.
                auto b = std::make_unique<FakeRegistrationBrowser>();
                browser = b.get();
                return b;
            });
        dialogue->show (serial, product);
    }

    juce::Button& checkBox() { return dialogue->getRegistrationComponent().getCheckBox(); }


    // Each test has a fixture of its own and so a fresh registry path, which keeps one test's
    // written values from reaching the next.
    juce::TemporaryFile registry { ".reg" };
    std::unique_ptr<ProductRegistrationDialogue> dialogue;
    // Valid only while the dialogue lives, so tests use it before closing.
    FakeRegistrationBrowser* browser = nullptr;
    std::vector<Closing> closings;
};

TEST_F (RegistrationTest, ClosingUntickedKeepsThePageComing)
{
    open (false);
    ASSERT_TRUE (dialogue->isVisible());
    EXPECT_FALSE (checkBox().getToggleState());

    dialogue->closeButtonPressed();
    EXPECT_EQ (dialogue, nullptr) << "the owner deleted it from inside the call";
    // The first entry is the close button asking for deletion, the second the destructor's final
    // report with the same flag.
    EXPECT_EQ (closings, (std::vector<Closing> { { false, true }, { false, false } }));
}

TEST_F (RegistrationTest, TickingTheBoxAndClosingGivesTrue)
{
    open (false);
    checkBox().triggerClick();
    // triggerClick only posts the click, so the state changes once the message loop has run.
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return checkBox().getToggleState(); }));
    EXPECT_TRUE (dialogue->getDontShowAgain());

    dialogue->closeButtonPressed();
    EXPECT_EQ (closings, (std::vector<Closing> { { true, true }, { true, false } }));
}

TEST_F (RegistrationTest, ClickingTheBoxWithTheMouseTicksIt)
{
    open (false);
    auto& box = checkBox();
    const juce::Point<float> at (10.0f, 10.0f);
    const auto now = juce::Time::getCurrentTime();
    // The event names the box as both its target and its origin, at (10, 10), which lies inside
    // the 20 by 20 box.
    const juce::MouseEvent click (juce::Desktop::getInstance().getMainMouseSource(), at,
                                  juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                                  juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                  &box, &box, now, at, now, 1, false);
    // Button makes its mouse handlers protected, while Component has them public, so the calls go
    // through the base class.
    juce::Component& target = box;
    target.mouseDown (click);
    // Releasing over the box completes the click within this call, so no message loop is needed
    // before the checks.
    target.mouseUp (click.withNewPosition (at));

    EXPECT_TRUE (box.getToggleState());
    EXPECT_TRUE (dialogue->getDontShowAgain());
}

TEST_F (RegistrationTest, TheBoxStartsFromTheFlagAndUntickingClearsIt)
{
    open (true);
    EXPECT_TRUE (checkBox().getToggleState());
    checkBox().triggerClick();
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! checkBox().getToggleState(); }));
    // Destroyed without the close button, the dialogue reports once, with deleteRequest false and
    // the flag as it stands after unticking.
    dialogue.reset();
    EXPECT_EQ (closings, (std::vector<Closing> { { false, false } }));
}

TEST_F (RegistrationTest, AFinishedRegistrationCountsAsTickedWithoutTicking)
{
    open (false);
    browser->pageLoaded ("https://register.test/kiv/inapp?product_name=KIV%208");
    browser->pageLoaded ("https://register.test/kiv/Check_Email_Confirmation");
    EXPECT_FALSE (dialogue->getDontShowAgain()) << "other pages, and the marker in another case, change nothing";

    browser->pageLoaded ("https://register.test/kiv/check_email_confirmation?token=1");
    EXPECT_TRUE (dialogue->getDontShowAgain());
    // The flag and the box can differ from here on, so code that needs the answer has to ask
    // getDontShowAgain and not the box.
    EXPECT_FALSE (checkBox().getToggleState()) << "the box is not redrawn";

    dialogue->closeButtonPressed();
    EXPECT_EQ (closings, (std::vector<Closing> { { true, true }, { true, false } }));
}

TEST_F (RegistrationTest, AnOwnerGoingAwayDetachesItsCallback)
{
    open (false);
    dialogue->detachOnClosed();
    dialogue->closeButtonPressed();
    // With the callback detached, the close button deletes nothing, so the test destroys the
    // dialogue itself. The destructor has to stay silent too.
    dialogue.reset();
    EXPECT_TRUE (closings.empty());
}

TEST_F (RegistrationTest, OpeningWritesTheBrowserEmulationValue)
{
    open (false);
    platform::Registry::Key key = 0;
    uint32_t type = 0, value = 0;
    // No test code has called apply here: the key exists only because opening the dialogue wrote
    // it.
    ASSERT_EQ (platform::Registry::openKey (platform::Registry::currentUser, BrowserEmulationSetting::keyPath, key), platform::Registry::success);
    EXPECT_EQ (platform::Registry::queryDword (key, "KIV.exe", type, value), platform::Registry::success);
    platform::Registry::closeKey (key);
    EXPECT_EQ (value, 11000u);
}

TEST_F (RegistrationTest, TheAddressEscapesNameAndSerial)
{
    open (false, "A&B#1", "KIV 16");
    ASSERT_EQ (browser->addresses.size(), 1);
    // A bare & in the serial would start another parameter and a bare # would end the query, so
    // A&B#1 has to arrive as A%26B%231.
    EXPECT_EQ (browser->addresses[0], "https://register.test/kiv/inapp?product_name=KIV%2016&serial=A%26B%231");

    // An empty serial still leaves "serial=" in place, and the characters - _ . ~ pass unescaped.
    const struct { const char* base; const char* product; const char* serial; const char* address; } cases[] = {
        { "https://r.test/", "KIV 4", "S?1/2", "https://r.test/inapp?product_name=KIV%204&serial=S%3F1%2F2" },
        { "https://r.test/", "KIV 8", "AB-12_x.y~", "https://r.test/inapp?product_name=KIV%208&serial=AB-12_x.y~" },
        { "https://r.test/", "KIV 8", "", "https://r.test/inapp?product_name=KIV%208&serial=" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ProductRegistrationDialogue::makeAddress (c.base, c.product, c.serial), juce::String (c.address));
}

TEST_F (RegistrationTest, TheBaseAddressEndsInASlash)
{
    ::setenv ("KIV_REGISTRATION_BASE_ADDRESS", "http://127.0.0.1:8080/reg", 1);
    // The page name is joined straight onto the base, so without the added slash the address would
    // end in "reginapp".
    EXPECT_EQ (ProductRegistrationDialogue::getBaseAddress(), "http://127.0.0.1:8080/reg/");
    ::unsetenv ("KIV_REGISTRATION_BASE_ADDRESS");
    EXPECT_TRUE (ProductRegistrationDialogue::getBaseAddress().endsWithChar ('/'));
    EXPECT_TRUE (ProductRegistrationDialogue::getBaseAddress().startsWith ("https://"));
}

TEST (RegistrationWindowSize, IsTheUserAreaAtMost1000By880)
{
    using R = juce::Rectangle<int>;
    // Each side is limited separately: 1280 by 720 gives min(1280, 1000) by min(720, 880), so 1000
    // by 720. The area's position is dropped, and with no known area the full 1000 by 880 is used.
    const struct { std::optional<R> area; R size; } cases[] = {
        { R (0, 0, 1280, 720), R (1000, 720) },
        { R (0, 0, 1600, 1200), R (1000, 880) },
        { R (100, 24, 800, 600), R (800, 600) },
        { std::nullopt, R (1000, 880) },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ProductRegistrationDialogue::sizeForUserArea (c.area), c.size);
}

TEST_F (RegistrationTest, TheWindowFitsTheDisplayAndIsTheRegistrationWindow)
{
    open (false);
    EXPECT_EQ (dialogue->getName(), "Register Product Dialogue");
    EXPECT_EQ (dialogue->getBackgroundColour(), juce::Colour (0xFF808080));
    EXPECT_TRUE (dialogue->isUsingNativeTitleBar());
    EXPECT_TRUE (dialogue->isResizable());
    EXPECT_EQ (dialogue->getDesktopWindowStyleFlags() & juce::ComponentPeer::windowHasMinimiseButton, 0);

    // Xvfb's screen is 1600 x 1200.
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    ASSERT_NE (display, nullptr);
    const auto expected = ProductRegistrationDialogue::sizeForUserArea (display->userArea);
    // The size applies to the content component, not to the window around it.
    EXPECT_EQ (dialogue->getRegistrationComponent().getWidth(), expected.getWidth());
    EXPECT_EQ (dialogue->getRegistrationComponent().getHeight(), expected.getHeight());
    EXPECT_EQ (dialogue->getBounds().getCentre().x, display->userArea.getCentreX());
}

TEST_F (RegistrationTest, ContentLayout)
{
    open (false);
    auto& content = dialogue->getRegistrationComponent();
    EXPECT_EQ (content.getName(), "ProductRegistrationComponent");

    // The strip at the bottom is 40 high, or the whole height when there is less. The box starts
    // 120 left of the middle and the label 25 right of the box, both centred vertically in the
    // strip: at 1000 by 720 the strip starts at 680, giving 500 - 120 = 380 and 680 + (40 - 20) /
    // 2 = 690 for the box.
    const struct { int width, height; juce::Rectangle<int> browserBounds, box, label; } cases[] = {
        { 1000, 720, { 0, 0, 1000, 680 }, { 380, 690, 20, 20 }, { 405, 685, 220, 30 } },
        { 600, 400, { 0, 0, 600, 360 }, { 180, 370, 20, 20 }, { 205, 365, 220, 30 } },
        // Lower than the strip: the strip takes it all.
        { 300, 30, { 0, 0, 300, 0 }, { 30, 5, 20, 20 }, { 55, 0, 220, 30 } },
    };
    for (const auto& c : cases)
    {
        // setSize lays out the children before it returns, so their bounds can be read at once.
        content.setSize (c.width, c.height);
        EXPECT_EQ (browser->getBounds(), c.browserBounds) << c.width << "x" << c.height;
        EXPECT_EQ (content.getCheckBox().getBounds(), c.box) << c.width << "x" << c.height;
        EXPECT_EQ (content.getLabel().getBounds(), c.label) << c.width << "x" << c.height;
    }

    auto& label = content.getLabel();
    EXPECT_EQ (label.getName(), "buttonLabel");
    EXPECT_EQ (label.getText(), "Don't show this screen again");
    EXPECT_EQ (label.getJustificationType(), juce::Justification (juce::Justification::centredLeft));
    EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colours::black);
    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 16.0f);
    EXPECT_EQ (label.getFont().getTypefaceName(), "OpenSans Regular");
}

TEST (RegistrationCheckBox, DrawsTheTickOnlyWhenOn)
{
    bool flag = false;
    // The component is built without a dialogue, so this test needs neither the registry nor the
    // base address that the fixture sets up.
    ProductRegistrationComponent content (flag, std::make_unique<FakeRegistrationBrowser>());
    auto& box = content.getCheckBox();
    box.setSize (20, 20);
    EXPECT_EQ (box.getButtonText(), juce::String());

    // Counts a pixel as drawn when it is fairly opaque and dark, which leaves room for the
    // softened edges of antialiased lines.
    const auto isInk = [] (juce::Colour c) { return c.getAlpha() > 100 && c.getBrightness() < 0.4f; };
    const auto render = [&] (bool on) {
        box.setToggleState (on, juce::dontSendNotification);
        // The scale of 1 makes image pixels match the box's own coordinates, which the checks
        // below rely on.
        return box.createComponentSnapshot (box.getLocalBounds(), true, 1.0f);
    };

    const auto off = render (false);
    const auto on = render (true);

    // The square's outline runs through (3..17, 3..17) in both states.
    for (const auto& image : { off, on })
    {
        EXPECT_TRUE (isInk (image.getPixelAt (3, 10)));
        EXPECT_TRUE (isInk (image.getPixelAt (10, 3)));
        // An edge at x = 17 falls between pixel columns 16 and 17, so ink in either one will do.
        EXPECT_TRUE (isInk (image.getPixelAt (16, 10)) || isInk (image.getPixelAt (17, 10)));
        EXPECT_FALSE (isInk (image.getPixelAt (10, 10))) << "the middle stays empty when off and on";
    }

    // The tick: down from (6, 10) to (10, 14), then up to the top-right corner.
    for (const auto& p : { juce::Point<int> (8, 12), juce::Point<int> (15, 7), juce::Point<int> (18, 2) })
    {
        // (8, 12) is halfway along the first stroke, and (15, 7) and (18, 2) lie along the second.
        // The last is outside the square, so the tick has to reach past the outline.
        EXPECT_TRUE (isInk (on.getPixelAt (p.x, p.y))) << p.toString();
        EXPECT_FALSE (isInk (off.getPixelAt (p.x, p.y))) << p.toString();
    }
}
} // namespace
