// The window manager with a notification area on the desktop: a stored closed main window
// stays closed only while the program's icon is there to reach it by, and the menu bars follow
// the icon as the notification area goes and comes.
#include "app/shell/QoroSystemTrayIcon.h"
#include "tests/app/application/ApplicationTestSupport.h"
#include "tests/app/shell/FakeTrayManager.h"

using namespace testsupport;

namespace
{
struct TrayCase
{
    const char* name;
    bool createIcon;
    bool pictureFile;
    bool mainWindowOpens;
};

void PrintTo (const TrayCase& c, std::ostream* os)
{
    *os << c.name;
}

class MainWindowWithATrayManager : public ::testing::TestWithParam<TrayCase>
{
};
} // namespace

TEST_P (MainWindowWithATrayManager, StaysClosedOnlyWhileTheIconIsThere)
{
    const auto& c = GetParam();
    FakeTrayManager tray;
    ASSERT_TRUE (tray.ownsSelection());
    PrivateUserFolders folders;
    SimulatedInterfaces sim;
    sim.plug ("kiv8");
    storeGui ("KIV 8", "<gui show-product-reg=\"0\"><windows><window id=\"0\" window-open=\"0\"/></windows></gui>");

    RunningWindowManager wm ([&c] (WindowManager::Options& o) {
        o.hasNotificationArea = {};
        o.createTrayIcon = c.createIcon;
        if (! c.pictureFile)
            o.trayImageFile = juce::File ("/nonexistent/Kiv-SysTray.png");
    });
    ModalAnswerer answerer;
    wm->startDeviceMonitoring();
    ASSERT_NE (wm->getDeviceObject(), nullptr);

    EXPECT_EQ (wm->hasAnythingOpen(), c.mainWindowOpens);
    if (c.createIcon)
    {
        ASSERT_NE (wm->getTrayIcon(), nullptr);
        EXPECT_TRUE (wm->getTrayIcon()->isInNotificationArea());
        EXPECT_TRUE (wm->getTrayIcon()->getShownImage().isValid());
    }
}

INSTANTIATE_TEST_SUITE_P (
    Icons, MainWindowWithATrayManager,
    ::testing::Values (TrayCase { "IconWithItsPicture", true, true, false },
                       TrayCase { "IconWithoutItsPictureFile", true, false, false },
                       TrayCase { "NoIcon", false, true, true }),
    [] (const auto& param) { return std::string (param.param.name); });

// A desktop's panel may end or start while the program runs: the icon follows it, and the menu
// bars rebuild with or without the tray menu's window command.
TEST (MenuBarWithATrayManager, FollowsTheIconAsTheTrayManagerEndsAndStartsAgain)
{
    auto tray = std::make_unique<FakeTrayManager>();
    ASSERT_TRUE (tray->ownsSelection());
    PrivateUserFolders folders;
    SimulatedInterfaces sim;
    sim.plug ("kiv4");
    storeGui ("KIV 4", "<gui show-product-reg=\"0\"><windows><window id=\"0\" window-open=\"0\"/></windows></gui>");

    RunningWindowManager wm ([] (WindowManager::Options& o) {
        o.hasNotificationArea = {};
        o.createTrayIcon = true;
    });
    ModalAnswerer answerer;
    wm->startDeviceMonitoring();
    ASSERT_NE (wm->getDeviceObject(), nullptr);
    ASSERT_NE (wm->getTrayIcon(), nullptr);

    // A window's menu bar: it shows the names the model gives when it is told of a change.
    juce::MenuBarComponent bar (&*wm);
    auto shown = [&] { return bar.getNumChildComponents(); };
    ASSERT_EQ (shown(), 3) << "File, Setup, Help";

    tray.reset();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! wm->getTrayIcon()->isInNotificationArea() && shown() == 4; }));
    EXPECT_EQ (wm->getMenuBarNames().joinIntoString (", "), "File, View, Setup, Help");

    tray = std::make_unique<FakeTrayManager>();
    ASSERT_TRUE (tray->ownsSelection());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return wm->getTrayIcon()->isInNotificationArea() && shown() == 3; }));
    EXPECT_EQ (wm->getMenuBarNames().joinIntoString (", "), "File, Setup, Help");
}
