// The firmware update as the window manager leads it, on a simulated KIV 16 with the release
// feed served locally.
#include "app/update/FirmwareUpdateBody.h"
#include "device/UsbDevice.h"
#include "models/TessmarInterface.h"
#include "tests/app/application/ApplicationTestSupport.h"
#include "tests/app/update/FeedServer.h"
#include "tests/support/FirmwareImageBuilder.h"
#include "tests/support/RepaintCounter.h"

using namespace testsupport;

namespace
{
// The first is the product id used for the image and the device lookup; the second is the release
// that the feed announces and that the interface must report after its reboot.
constexpr int kiv16 = 10, newRelease = 0x0420;

// Members are made in declaration order before the constructor's body runs: folders and feed exist
// before the window manager, and the interface is plugged in after it. Destruction runs in
// reverse, so the window manager goes while the interface and the feed still exist.
struct FirmwareFlow : ::testing::Test
{
    FirmwareFlow()
    {
        kivsim_dfu_set_reboot_delay (100);
        const FirmwareImageBuilder image (KIV_VENDOR_ID, kiv16, { 3000, 2000 });
        const auto bytes = image.build();
        feed.serveRelease ("KIV 16", "4.2.0", newRelease, "/kiv16.bin", std::string (bytes.begin(), bytes.end()));
        storeGui ("KIV 16", "<gui show-product-reg=\"0\"><windows/></gui>");
        sim.plug ("kiv16", "FW-1", 0);   // below the rack's minimum release
    }

    /** Connects through the gate, the chooser (NEXT: the latest release) and the warning, up to
        the firmware dialogue. */
    FirmwareUpdateDialogue* startUpdate()
    {
        auto* devices = UacLib::UsbDevices::getInstance();
        // The interface was plugged in after the process-wide list was already in use, so the list
        // may learn of it late. Monitoring that started earlier could find nothing to connect, and
        // none of the boxes would show.
        EXPECT_TRUE (runMessageLoopUntil ([&] {
            const auto found = devices->getDevices (KIV_VENDOR_ID, kiv16);
            return found.size() == 1 && found[0]->getRevision() == 0;
        }));

        // The three answers go to the gate, the chooser and the warning; the two progress boxes
        // take none. The answerer must exist before monitoring starts, because that call returns
        // only after the boxes have been dealt with.
        ModalAnswerer answerer ({ 1, ModalAnswerer::pressNext, 1 });
        wm->startDeviceMonitoring();
        EXPECT_EQ (answerer.seen, juce::StringArray ({ "Firmware Update Required", "Checking for updates...", "Firmware Source", "Downloading firmware...", "Warning" }));
        return wm->getFirmwareUpdateDialogue();
    }

    // Clicks UPDATE and waits until OK is visible and the update is no longer running. Both are
    // required, so that a caller can click OK without meeting an update in progress. Returns false
    // if that takes more than 30 seconds.
    static bool runToEnd (FirmwareUpdateDialogue& dialogue)
    {
        dialogue.getBody().getUpdateButton().triggerClick();
        return runMessageLoopUntil ([&] { return dialogue.getBody().getOkButton().isVisible() && ! dialogue.isUpdating(); },
                                    30000);
    }

    PrivateUserFolders folders;
    updatetest::FeedServer feed;
    SimulatedInterfaces sim;
    RunningWindowManager wm { [] (WindowManager::Options& o)
    {
        // The dialogue finds the rebooted interface in the process-wide list.
        o.devices = UacLib::UsbDevices::getInstance();
        o.firmwareTiming = { 30, 20 };
    } };
};

TEST_F (FirmwareFlow, GateChooserDialogueRebootAndTheSessionComesBackWithTheNewRelease)
{
    auto* dialogue = startUpdate();
    ASSERT_NE (dialogue, nullptr);
    // The session is given up while the dialogue is there, yet the dialogue still counts as
    // something open.
    EXPECT_EQ (wm->getDeviceObject(), nullptr);
    EXPECT_TRUE (wm->hasAnythingOpen());

    ASSERT_TRUE (runToEnd (*dialogue));
    EXPECT_EQ (dialogue->getStatus(), FirmwareUpdateDialogue::statusComplete);
    EXPECT_EQ (wm.quits, 0);   // the interface went away during the update

    // Windows cannot open while the dialogue is there.
    EXPECT_FALSE (wm->openWindow (0, false));

    // Waits for the simulated interface to be back with the new release before OK is clicked, so
    // that the reconnection below has an interface to find.
    ASSERT_TRUE (runMessageLoopUntil ([] {
        const auto list = SimulatedInterfaces::list();
        return list.size() == 1 && list[0].release == (uint32_t) newRelease;
    }));
    dialogue->getBody().getOkButton().triggerClick();

    // Closing the dialogue is what brings the session back; the revision then read proves that it
    // is a new connection and not the old device object.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return wm->getDeviceObject() != nullptr; }));
    EXPECT_EQ (wm->getFirmwareUpdateDialogue(), nullptr);
    EXPECT_EQ (wm->getDevice()->getRevision(), newRelease);
    EXPECT_FALSE (wm->isQuitPending());
    EXPECT_EQ (wm.quits, 0);
}

TEST_F (FirmwareFlow, AQuitDuringProgrammingWaitsForTheDialogueToClose)
{
    auto* dialogue = startUpdate();
    ASSERT_NE (dialogue, nullptr);

    dialogue->getBody().getUpdateButton().triggerClick();
    // The click only starts things off. Without this wait the quit could arrive before programming
    // and would be handled as an ordinary one.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return dialogue->isUpdating(); }));
    wm->requestQuit();
    EXPECT_TRUE (wm->isQuitPending());
    EXPECT_EQ (wm.quits, 0);

    ASSERT_TRUE (runMessageLoopUntil ([&] { return dialogue->getBody().getOkButton().isVisible() && ! dialogue->isUpdating(); },
                                      30000));
    // The end of programming does not release the quit: the result stays on show until the user
    // closes the dialogue.
    EXPECT_EQ (wm.quits, 0);
    EXPECT_NE (wm->getFirmwareUpdateDialogue(), nullptr);

    dialogue->getBody().getOkButton().triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return wm.quits == 1; }));
    EXPECT_EQ (wm->getFirmwareUpdateDialogue(), nullptr);
}
} // namespace

namespace
{
TEST (FirmwareCheck, WithTheFirmwareCurrentOkAloneEndsTheCheck)
{
    PrivateUserFolders folders;
    updatetest::FeedServer feed;
    feed.serveRelease ("KIV 16", "1.0.5", 0x0105, "/kiv16.bin", "image");
    SimulatedInterfaces sim;
    // The interface has the same release, 0x0105, as the feed offers, so there is nothing newer to
    // install.
    sim.plug ("kiv16", {}, 0x0105);
    storeGui ("KIV 16", "<gui show-product-reg=\"0\"><windows/></gui>");

    RunningWindowManager wm;
    wm->startDeviceMonitoring();
    ASSERT_NE (wm->getDeviceObject(), nullptr);

    // The single answer is for the result box. A chooser opening after it would appear in the list
    // of boxes seen and fail the comparison.
    ModalAnswerer answerer ({ 1 });
    wm->checkForUpdates();
    EXPECT_EQ (answerer.seen, juce::StringArray ({ "Checking for updates...", "Firmware is up to date" }));
    EXPECT_EQ (wm->getFirmwareUpdateDialogue(), nullptr);
    EXPECT_NE (wm->getDeviceObject(), nullptr);
    EXPECT_FALSE (wm->hasAnythingOpen());
}
} // namespace

namespace
{
TEST (FirmwareCheck, AnInterfaceUnpluggedWhileTheChooserShowsEndsTheFlowAndTheProgramOnce)
{
    PrivateUserFolders folders;
    NoReleaseFeed feed;
    SimulatedInterfaces sim;
    const auto serial = sim.plug ("kiv16");
    storeGui ("KIV 16", "<gui show-product-reg=\"0\"><windows/></gui>");

    RunningWindowManager wm;
    wm->startDeviceMonitoring();
    ASSERT_NE (wm->getDeviceObject(), nullptr);

    ModalAnswerer answerer ({ ModalAnswerer::pressNext });
    answerer.onBox = [&]
    {
        sim.unplug (serial);
        // Runs the loop inside the box's own, so that the removal is fully handled before NEXT is
        // pressed.
        EXPECT_TRUE (runMessageLoopUntil ([&] { return ! wm->isConnected(); }));
    };
    wm->checkForUpdates();

    EXPECT_EQ (answerer.seen, juce::StringArray ({ "Checking for updates...", "Firmware Source" }));
    EXPECT_EQ (wm->getFirmwareUpdateDialogue(), nullptr);
    EXPECT_FALSE (wm->hasAnythingOpen());
    // Both the removal and the end of the flow could ask for the quit; exactly one request may
    // come out.
    EXPECT_EQ (wm.quits, 1);
}
} // namespace

namespace
{
/** While the box titled so is the modal one: keeps asking a window to repaint, and once it has
    painted twice meanwhile, presses the box's Cancel. */
class PaintThenCancel : private juce::Timer
{
public:
    PaintThenCancel (juce::String boxTitle, juce::Component& window)
        : title (std::move (boxTitle)), counter (RepaintCounter::attach (window)), painted (window)
    {
        // The timer keeps firing while the check blocks its caller, because the box's modal loop
        // delivers timer messages. If that loop stalled, neither the repaints nor the Cancel would
        // happen.
        startTimer (20);
    }

    // Stays -1 until the box has been seen, so a test can tell "never shown" from "shown, but
    // nothing painted", which gives 0.
    int paintsWhileWaiting = -1;

private:
    void timerCallback() override
    {
        auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        if (modal == nullptr || modal->getName() != title)
            return;

        // On the first tick with the box up, earlier paints are dropped. From 0 a repaint is asked
        // for at each tick until the count reaches 2, and then Cancel is pressed.
        if (paintsWhileWaiting < 0)
            counter.reset();
        paintsWhileWaiting = counter.paints;

        if (paintsWhileWaiting < 2)
        {
            painted.repaint();
            return;
        }

        // Stopped before the click, so that Cancel is pressed once only.
        stopTimer();
        if (auto* cancel = findButton (*modal, "Cancel Button"))
            cancel->triggerClick();
    }

    juce::String title;
    RepaintCounter& counter;
    juce::Component& painted;
};
} // namespace

TEST (FirmwareCheck, WhileTheFeedDoesNotAnswerTheWindowsPaintAndCancelEndsTheCheck)
{
    PrivateUserFolders folders;
    // Without Cancel the check would wait a minute for the feed.
    updatetest::FeedServer feed (60000, 60000);
    auto silent = updatetest::Response::ok ("{}");
    silent.delayMs = 60000;
    feed.server.setResponse (updatetest::mainPath, silent);
    feed.server.setResponse (updatetest::mirrorPath, silent);

    SimulatedInterfaces sim;
    sim.plug ("kiv16", {}, 0x0105);
    storeGui ("KIV 16", "<gui show-product-reg=\"0\"><windows/></gui>");
    RunningWindowManager wm;
    wm->startDeviceMonitoring();
    ASSERT_TRUE (wm->openWindow (0, false));

    auto* mixer = dynamic_cast<juce::DocumentWindow*> (wm->getWindow (0));
    ASSERT_NE (mixer, nullptr);
    // Made before the check starts, since checkForUpdates does not return until the box has been
    // cancelled.
    PaintThenCancel user ("Checking for updates...", *mixer->getContentComponent());
    // Has no answers to give: it only records which boxes appear.
    ModalAnswerer answerer;
    const auto started = juce::Time::getMillisecondCounter();
    wm->checkForUpdates();
    // Unsigned subtraction stays right even if the millisecond counter wraps between the two
    // readings.
    const auto waited = juce::Time::getMillisecondCounter() - started;

    EXPECT_GE (user.paintsWhileWaiting, 2);
    // The feed holds its answer back for 60 seconds, so returning in under 30 shows that Cancel
    // ended the wait and not the feed.
    EXPECT_LT (waited, 30000u);
    // Given up: no chooser, the mixer stays, the interface is untouched.
    EXPECT_EQ (answerer.seen, juce::StringArray ("Checking for updates..."));
    EXPECT_TRUE (wm->isWindowOpen (0));
    EXPECT_NE (wm->getDeviceObject(), nullptr);
}

TEST_F (FirmwareFlow, TheFeedIsReadOncePerCheckAndTheChooserOffersWhatWasRead)
{
    auto* devices = UacLib::UsbDevices::getInstance();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return devices->getDevices (KIV_VENDOR_ID, kiv16).size() == 1; }));

    // Once the chooser shows, the feed is gone: what comes next uses what was read.
    ModalAnswerer answerer ({ 1, ModalAnswerer::pressNext, 1 });
    juce::String version;
    bool webOffered = false;
    answerer.onBox = [&]
    {
        auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        // The callback can run for other boxes too; taking the feed away before the chooser shows
        // could spoil the very read under test.
        if (modal == nullptr || modal->getName() != "Firmware Source")
            return;
        // From here a second read of the feed would get 404 at both addresses, so reaching the
        // firmware dialogue shows that the first answer was kept. The image has an address of its
        // own and can still be downloaded.
        feed.server.setResponse (updatetest::mainPath, updatetest::Response::withStatus (404));
        feed.server.setResponse (updatetest::mirrorPath, updatetest::Response::withStatus (404));
        // Enabled and already selected: the chooser offers the release that was read, and NEXT
        // takes it without a further choice.
        if (auto* web = findButton (*modal, "Web Update Button"))
            webOffered = web->isEnabled() && web->getToggleState();
    };
    wm->startDeviceMonitoring();

    EXPECT_EQ (answerer.seen, juce::StringArray ({ "Firmware Update Required", "Checking for updates...", "Firmware Source",
                                                   "Downloading firmware...", "Warning" }));
    EXPECT_TRUE (webOffered);
    EXPECT_NE (wm->getFirmwareUpdateDialogue(), nullptr);
    // Both addresses are asked at once and the first readable answer wins, so the other may
    // be given up before it is sent.
    const auto toMain = feed.server.requestsFor (updatetest::mainPath).size();
    const auto toMirror = feed.server.requestsFor (updatetest::mirrorPath).size();
    // One request at each address or one in total both pass; a second read of the feed would show
    // as 2 at an address.
    EXPECT_LE (toMain, 1u);
    EXPECT_LE (toMirror, 1u);
    EXPECT_GE (toMain + toMirror, 1u);
}
