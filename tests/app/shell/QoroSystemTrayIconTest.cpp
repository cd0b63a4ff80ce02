/*
 * Drives the tray icon with hand-built mouse events, with and without an owner of the tray
 * selection, and checks docking, pictures, queued actions and the life of its menu. The fixture's
 * makeIcon() wires an icon to counters that the tests compare after each step. Docking changes and
 * menu closings arrive through the message loop, so tests run it until the expected state shows. A
 * menu left open by one test is dismissed in TearDown() before the next one counts modal
 * components.
 */
#include "app/shell/QoroSystemTrayIcon.h"
#include "app/shell/SystemTrayProbe.h"
#include "tests/app/shell/FakeTrayManager.h"
#include "tests/support/MessageLoop.h"

#include <gtest/gtest.h>

namespace
{
juce::File trayImageFile()
{
    return QoroSystemTrayIcon::getDefaultImageFile();
}

// Builds an event to hand straight to the icon's handlers, so no real pointer or window is needed.
// Position and time equal those of the mouse-down, and the last argument says the mouse was not
// dragged.
juce::MouseEvent press (juce::Component& target, juce::ModifierKeys mods, int clicks = 1)
{
    const juce::Point<float> at (4.0f, 4.0f);
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &target, &target, now, at, now, clicks, false);
}

const juce::ModifierKeys rightButton (juce::ModifierKeys::rightButtonModifier);
const juce::ModifierKeys leftButton (juce::ModifierKeys::leftButtonModifier);

class TrayIconTest : public ::testing::Test
{
protected:

    // The callbacks capture the fixture, so an icon must not outlive it; the tests keep theirs in
    // locals, which go before TearDown().
    std::unique_ptr<QoroSystemTrayIcon> makeIcon (const juce::File& image = trayImageFile())
    {
        auto icon = std::make_unique<QoroSystemTrayIcon> (
            [this]() -> std::unique_ptr<juce::PopupMenu> {
                // Counted before the null return, so a request that yields no menu still shows in
                // the count.
                ++menusBuilt;
                if (! provideMenu)
                    return nullptr;
                auto m = std::make_unique<juce::PopupMenu>();
                m->addItem (1, "Open Mixer");
                m->addItem (2, "Quit");
                return m;
            },
            image);
        icon->setOnMouseDown ([this] { ++mouseDowns; });
        icon->setOnDoubleClick ([this] { ++doubleClicks; });
        return icon;
    }

    void TearDown() override
    {
        juce::PopupMenu::dismissAllActiveMenus();
        // A dismissed menu closes through the message loop, and dismissAllActiveMenus() returns
        // true as long as it found one open. Running until it returns false leaves no menu to
        // upset the next test.
        testsupport::runMessageLoopUntil ([] { return juce::PopupMenu::dismissAllActiveMenus() == false; });
    }

    int menusBuilt = 0, mouseDowns = 0, doubleClicks = 0;
    // When false, the menu builder returns null.
    bool provideMenu = true;
};

TEST_F (TrayIconTest, TheBuildPutsTheImageBesideTheProgram)
{
    ASSERT_TRUE (trayImageFile().existsAsFile()) << trayImageFile().getFullPathName();
    const auto image = juce::ImageFileFormat::loadFrom (trayImageFile());
    ASSERT_TRUE (image.isValid());
    EXPECT_EQ (image.getWidth(), 32);
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "transparent corners";
    EXPECT_GT (image.getPixelAt (16, 16).getAlpha(), 200);
}

TEST_F (TrayIconTest, WithoutATrayManagerNoWindowIsMade)
{
    // A precondition: with a manager present the icon would dock and the checks below would mean
    // nothing.
    ASSERT_FALSE (SystemTrayProbe::hasTrayManager()) << "Xvfb runs no tray manager";

    auto icon = makeIcon();
    EXPECT_TRUE (icon->getIconImage().isValid());
    EXPECT_FALSE (icon->isOnDesktop()) << "no stray undecorated window";
    EXPECT_EQ (icon->getNumQueuedActions(), 1u) << "the start-up action";
}

TEST_F (TrayIconTest, WithATrayManagerTheIconDocks)
{
    // Made before the icon, because docking is checked straight after construction, with no
    // message loop run in between.
    testsupport::FakeTrayManager tray;
    ASSERT_TRUE (tray.ownsSelection());
    EXPECT_TRUE (SystemTrayProbe::hasTrayManager());

    auto icon = makeIcon();
    EXPECT_TRUE (icon->getIconImage().isValid());
    EXPECT_TRUE (icon->isOnDesktop());
    EXPECT_TRUE (icon->isVisible());
    icon.reset();

    // Without a readable picture file the icon still docks, with the drawn picture, so the
    // user can reach the application through it.
    juce::TemporaryFile garbage (".png");
    ASSERT_TRUE (garbage.getFile().replaceWithText ("not a picture"));
    // Two ways to have no picture: a path with no file, and a file that exists but cannot be
    // decoded.
    for (const auto& file : { juce::File ("/nonexistent/Kiv-SysTray.png"), garbage.getFile() })
    {
        SCOPED_TRACE (file.getFullPathName());
        auto withoutFile = makeIcon (file);
        // getIconImage() reports the file's picture and stays invalid here, while getShownImage()
        // below gives the drawn one that takes its place.
        EXPECT_FALSE (withoutFile->getIconImage().isValid());
        EXPECT_TRUE (withoutFile->isInNotificationArea());
        EXPECT_TRUE (withoutFile->isVisible());

        const auto& shown = withoutFile->getShownImage();
        ASSERT_TRUE (shown.isValid());
        EXPECT_EQ (shown.getWidth(), 32);
        EXPECT_EQ (shown.getPixelAt (0, 0).getAlpha(), 0) << "transparent corners";
        // Exact colours can be compared only inside flat areas; on an antialiased edge the pixel
        // would be a blend.
        EXPECT_EQ (shown.getPixelAt (16, 10), juce::Colour (0xff36c2b4)) << "the lit middle bar";
        EXPECT_EQ (shown.getPixelAt (4, 28), juce::Colour (0xff1d2127)) << "the dark tile";

        withoutFile->mouseDoubleClick (press (*withoutFile, leftButton, 2));
        EXPECT_EQ (doubleClicks, 1);
        // The counter belongs to the fixture, so the second file's round has to start from 0 again
        // to expect 1.
        doubleClicks = 0;
    }
}

// A panel ending or starting while the program runs: the icon leaves the desktop (it would be
// a stray window) and docks again, telling its owner each time.
TEST_F (TrayIconTest, TheIconFollowsATrayManagerThatEndsAndStartsAgain)
{
    // Held by pointer so that the test can end the manager while the icon lives.
    auto tray = std::make_unique<testsupport::FakeTrayManager>();
    ASSERT_TRUE (tray->ownsSelection());

    auto icon = makeIcon();
    int dockingChanges = 0;
    // Set after the icon has docked in its construction, so that first docking is not counted:
    // losing the manager makes 1, its return makes 2.
    icon->setOnDockingChanged ([&] { ++dockingChanges; });
    ASSERT_TRUE (icon->isInNotificationArea());

    tray.reset();
    // The icon learns of the loss while the loop runs, so its state is read only after the
    // callback has come.
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return dockingChanges == 1; }));
    EXPECT_FALSE (icon->isInNotificationArea());
    EXPECT_FALSE (icon->isOnDesktop()) << "no stray undecorated window";

    tray = std::make_unique<testsupport::FakeTrayManager>();
    ASSERT_TRUE (tray->ownsSelection());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([&] { return dockingChanges == 2; }));
    EXPECT_TRUE (icon->isInNotificationArea());
    EXPECT_TRUE (icon->isVisible());

    icon->mouseDoubleClick (press (*icon, leftButton, 2));
    EXPECT_EQ (doubleClicks, 1) << "the docked icon works as before";
}

TEST_F (TrayIconTest, TheDrawnPictureLooksLikeTheFile)
{
    const auto file = juce::ImageFileFormat::loadFrom (trayImageFile());
    const auto drawn = QoroSystemTrayIcon::drawPicture();
    ASSERT_TRUE (file.isValid());
    // Equal bounds are needed before the loop below compares the two pictures at the same
    // coordinates.
    ASSERT_EQ (drawn.getBounds(), file.getBounds());

    // Pixel by pixel within antialiasing: the same design, whichever one shows.
    int far = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const auto a = file.getPixelAt (x, y), b = drawn.getPixelAt (x, y);
            // The sum over four channels runs from 0 to 1020. A difference of 40 in each gives 160
            // and still passes; 161 counts as far off.
            const auto diff = std::abs (a.getAlpha() - b.getAlpha()) + std::abs (a.getRed() - b.getRed())
                              + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
            far += diff > 160 ? 1 : 0;
        }
    // 16 of the 1024 pixels, about 1.6 percent.
    EXPECT_LE (far, 16) << "pixels that differ markedly";
}

TEST_F (TrayIconTest, TheStartUpTimerRunsDownAndWindowsQueueOnce)
{
    auto icon = makeIcon();
    EXPECT_TRUE (icon->isTimerRunning());
    EXPECT_EQ (icon->getTimerInterval(), 50);

    // Called by hand in place of waiting; no message loop runs in this test, so the real timer
    // cannot fire in between. Handling the single start-up action empties the queue and stops the
    // timer.
    icon->timerCallback();
    EXPECT_FALSE (icon->isTimerRunning());

    icon->setHasOpenWindows (true);
    // The repeated call adds nothing: one action stays queued, now with the timer at 20 ms instead
    // of the start-up's 50.
    icon->setHasOpenWindows (true);
    EXPECT_EQ (icon->getNumQueuedActions(), 1u);
    EXPECT_EQ (icon->getTimerInterval(), 20);
    icon->timerCallback();
    EXPECT_FALSE (icon->isTimerRunning());
    EXPECT_EQ (menusBuilt, 0);
}

TEST_F (TrayIconTest, ClicksBringWindowsForwardAndTheRightButtonShowsTheMenu)
{
    auto icon = makeIcon();

    // The left button reports the press but asks for no menu; the right button below does both.
    icon->mouseDown (press (*icon, leftButton));
    EXPECT_EQ (mouseDowns, 1);
    EXPECT_EQ (menusBuilt, 0);
    EXPECT_FALSE (icon->isHoldingMenu());

    icon->mouseDown (press (*icon, rightButton));
    EXPECT_EQ (mouseDowns, 2);
    EXPECT_EQ (menusBuilt, 1) << "a click shows the menu at once, without waiting to be in front";
    EXPECT_TRUE (icon->isHoldingMenu());
    // An open menu is a modal component, so the count of 1 shows that it is really up and that no
    // other is left over.
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1) << "the menu is up";

    icon->mouseDoubleClick (press (*icon, leftButton, 2));
    EXPECT_EQ (doubleClicks, 1);
}

TEST_F (TrayIconTest, DismissingTheMenuDeletesIt)
{
    auto icon = makeIcon();
    // The press returns with the menu still open, since it is shown without blocking.
    icon->mouseDown (press (*icon, rightButton));
    ASSERT_TRUE (icon->isHoldingMenu());

    // A second menu replaces the first.
    icon->mouseDown (press (*icon, rightButton));
    EXPECT_EQ (menusBuilt, 2);

    // This only begins the closing; the icon lets go of its menu once the message loop has
    // delivered the result.
    juce::PopupMenu::dismissAllActiveMenus();
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! icon->isHoldingMenu(); }));
}

// Commands as the window manager's tray menu holds them.
class TrayCommands : public juce::ApplicationCommandTarget
{
public:
    // A command item uses its command ID as the menu's result, where 0 means that nothing was
    // chosen, so neither may be 0.
    enum { openMixer = 0x20010, quit = 0x20011 };

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override { commands.addArray ({ openMixer, quit }); }
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        // No flags are set, so both items are enabled and the arrow keys can reach them.
        info.setInfo (id == openMixer ? "Open Mixer" : "Quit", {}, "General", 0);
    }
    bool perform (const InvocationInfo& info) override
    {
        // Keeps the order and number of calls, so a command performed twice, or the wrong one,
        // fails the comparison.
        performed.add (info.commandID);
        return true;
    }

    juce::Array<juce::CommandID> performed;
};

TEST_F (TrayIconTest, ChoosingAnItemPerformsItsCommand)
{
    TrayCommands commands;
    juce::ApplicationCommandManager manager;
    // Has to come before the menu is built: addCommandItem() takes the item's text from the
    // registered command and adds nothing for an unknown one.
    manager.registerAllCommandsForTarget (&commands);
    manager.setFirstCommandTarget (&commands);

    // Built here without makeIcon(), since the menu needs items bound to the command manager. The
    // icon is declared last and so goes before the manager and target it relies on.
    QoroSystemTrayIcon icon ([&] {
        auto menu = std::make_unique<juce::PopupMenu>();
        menu->addCommandItem (&manager, TrayCommands::openMixer);
        menu->addCommandItem (&manager, TrayCommands::quit);
        return menu;
    });
    icon.mouseDown (press (icon, rightButton));
    ASSERT_TRUE (icon.isHoldingMenu());

    auto* menuWindow = juce::ModalComponentManager::getInstance()->getModalComponent (0);
    ASSERT_NE (menuWindow, nullptr);
    // Nothing is highlighted at first: one press down reaches Open Mixer, the second reaches Quit,
    // and return chooses it.
    menuWindow->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menuWindow->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    menuWindow->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    // The command and the release of the menu both come through the message loop, in no order the
    // test relies on, so it waits for both.
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return ! commands.performed.isEmpty() && ! icon.isHoldingMenu(); }));
    EXPECT_EQ (commands.performed, juce::Array<juce::CommandID> { TrayCommands::quit });
    manager.setFirstCommandTarget (nullptr);
}

TEST_F (TrayIconTest, WithoutAMenuNothingIsHeld)
{
    provideMenu = false;
    auto icon = makeIcon();
    icon->mouseDown (press (*icon, rightButton));
    // The builder was asked once and gave null; the mouse-down callback still ran, as the last
    // check shows.
    EXPECT_EQ (menusBuilt, 1);
    EXPECT_FALSE (icon->isHoldingMenu());
    EXPECT_EQ (mouseDowns, 1);
}

TEST_F (TrayIconTest, DeletingTheIconWhileItsMenuShowsIsSafe)
{
    auto icon = makeIcon();
    icon->mouseDown (press (*icon, rightButton));
    ASSERT_TRUE (icon->isHoldingMenu());
    // The icon has to go while the menu is still open, so that the closing below finds its owner
    // deleted.
    icon.reset();

    juce::PopupMenu::dismissAllActiveMenus();
    // There is no event to wait for, so the loop runs for 50 ms to let the menu's closing be
    // delivered; a call into the deleted icon would show as a crash.
    testsupport::runMessageLoopFor (50);
    SUCCEED() << "the menu's close reached no deleted icon";
}
} // namespace
