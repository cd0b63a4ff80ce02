/*
 * Runs the whole application object in the test process, from initialise through handed-over
 * command lines, system quits and power events to shutdown. RunningApplication supplies the
 * options and counts quit requests instead of ending the process, so a test can go on after a quit
 * and check the count. Interfaces are simulated and the state lives in private folders, which must
 * exist before the application is made. Work that finishes later is given time on the message loop
 * before its result is checked.
 */
#include "app/ConsoleApplication.h"
#include "app/update/UpdateManager.h"
#include "models/TessmarInterface.h"
#include "platform/power/PowerEvents.h"
#include "tests/app/application/ApplicationTestSupport.h"

using namespace testsupport;

namespace
{
/** The application object as the framework runs it, on the test's device list and folders,
    with quits counted. */
struct RunningApplication
{
    explicit RunningApplication (const PrivateUserFolders& folders)
    {
        tessmar::ConsoleApplication::Options options;
        options.quit = [this] { ++quits; };
        options.handoverFolder = folders.runtime();
        options.windowManager.hasNotificationArea = [] { return true; };
        options.windowManager.createTrayIcon = false;
        options.windowManager.makeRegistrationBrowser = [] { return std::make_unique<FakeRegistrationBrowser>(); };
        // The application gets a pointer, so the list has to outlive it; declaring devices before
        // app ensures that.
        options.windowManager.devices = &devices;
        app = std::make_unique<tessmar::ConsoleApplication> (options);
    }

    ~RunningApplication()
    {
        // Shutdown comes first, while the object still exists; the short loop afterwards lets
        // messages still queued be delivered before the test's folders go.
        app->shutdown();
        app.reset();
        runMessageLoopFor (20);
    }

    UacLib::UsbDevices devices;
    std::unique_ptr<tessmar::ConsoleApplication> app;
    int quits = 0;
};

TEST (ConsoleApplication, StartsInOrderAndExitAllQuitsAfterConnecting)
{
    PrivateUserFolders folders;
    SimulatedInterfaces sim;
    sim.plug ("kiv8");
    // With a stored state that turns the registration page off, connecting opens no page that
    // would get in the way of the test.
    storeGui ("KIV 8", "<gui show-product-reg=\"0\"><windows/></gui>");

    RunningApplication running (folders);
    running.app->initialise (juce::StringArray { "-exitall" });

    ASSERT_NE (running.app->getWindowManager(), nullptr);
    EXPECT_TRUE (running.app->getWindowManager()->isConnected());
    EXPECT_NE (running.app->getUpdateManager(), nullptr);
    EXPECT_NE (running.app->getCommandManager(), nullptr);
    EXPECT_EQ (running.quits, 1);
}

TEST (ConsoleApplication, GuiTypeIsStoredOnlyForProductsWithAStoredGui)
{
    PrivateUserFolders folders;
    // Only this product gets a stored state. The switch must change its "kiv" to "modern" and must
    // not create a state for the two others.
    storeGui ("KIV 16", "<gui gui-type=\"kiv\" show-product-reg=\"0\"/>");

    RunningApplication running (folders);
    running.app->initialise (juce::StringArray { "--gui-type=modern" });

    auto rack = PresetStore::loadStateGui (productNamed ("KIV 16"));
    ASSERT_NE (rack, nullptr);
    EXPECT_EQ (rack->getStringAttribute ("gui-type"), "modern");
    EXPECT_EQ (PresetStore::loadStateGui (productNamed ("KIV 8")), nullptr);
    EXPECT_EQ (PresetStore::loadStateGui (productNamed ("KIV 4")), nullptr);
}

TEST (ConsoleApplication, HandedOverCommandLines)
{
    PrivateUserFolders folders;
    SimulatedInterfaces sim;
    sim.plug ("kiv8");
    storeGui ("KIV 8", "<gui show-product-reg=\"0\"><windows/></gui>");

    RunningApplication running (folders);
    running.app->initialise (juce::StringArray());
    ASSERT_EQ (running.quits, 0);

    // Only the whole line counts.
    running.app->anotherInstanceStarted (juce::StringArray { "-hide", "-exitall" });
    // A list holding one empty string differs from an empty list, and must not quit either.
    running.app->anotherInstanceStarted (juce::StringArray { "" });
    runMessageLoopFor (20);
    EXPECT_EQ (running.quits, 0);

    running.app->anotherInstanceStarted (juce::StringArray { "-hide" });
    runMessageLoopFor (20);
    EXPECT_EQ (running.quits, 0);
    EXPECT_EQ (running.app->getWindowManager()->getNumOpenWindows(), 0);

    // The count is checked without running the loop: this quit has to be requested within the
    // call.
    running.app->anotherInstanceStarted (juce::StringArray { "-exitall" });
    EXPECT_EQ (running.quits, 1);
}

TEST (ConsoleApplication, SystemQuitIsIgnoredWhileABoxShows)
{
    PrivateUserFolders folders;
    RunningApplication running (folders);
    running.app->initialise (juce::StringArray());

    juce::Component box;
    box.setSize (100, 100);
    box.addToDesktop (0);
    // Modal without blocking, so the test itself can send the quit request while the box is up.
    box.enterModalState (false);
    running.app->systemRequestedQuit();
    EXPECT_EQ (running.quits, 0);

    box.exitModalState (0);
    // Leaving the modal state is completed through the message loop; without this the second
    // request could still meet the box.
    runMessageLoopFor (20);
    running.app->systemRequestedQuit();
    EXPECT_EQ (running.quits, 1);
}

TEST (ConsoleApplication, SleepSavesTheStateAndWakeAppliesTheStoredSettings)
{
    PrivateUserFolders folders;
    SimulatedInterfaces sim;
    const auto serial = sim.plug ("kiv8");
    storeGui ("KIV 8", "<gui show-product-reg=\"0\"><windows/></gui>");

    RunningApplication running (folders);
    running.app->initialise (juce::StringArray());
    auto* power = running.app->getPowerEvents();
    ASSERT_NE (power, nullptr);

    auto* device = running.app->getWindowManager()->getDeviceObject();
    ASSERT_NE (device, nullptr);
    // Removes whatever connecting has saved, so settings found below can only have been written by
    // the sleep event.
    PresetStore::getStateFile (productNamed ("KIV 8")).deleteFile();

    power->deliver (true);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return PresetStore::loadStateDeviceSettings (productNamed ("KIV 8")) != nullptr; }));

    // Forgets the requests made while connecting, so a set request found below was sent after the
    // wake event.
    kivsim_clear_request_log (serial.c_str());
    power->deliver (false);
    ASSERT_TRUE (runMessageLoopUntil ([&]
    {
        for (auto& r : SimulatedInterfaces::requests (serial))
            if (r.isSet)
                return true;
        return false;
    }));
}
} // namespace
