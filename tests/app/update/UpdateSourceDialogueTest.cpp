// The firmware source chooser against a loopback release feed, run modally with its
// buttons, the Escape key and the close button; and a simulated KIV 16 updated end to end
// from the feed and from a file.

#include "app/update/FirmwareUpdateBody.h"
#include "app/update/FirmwareUpdateDialogue.h"
#include "app/update/UpdateSourceBody.h"
#include "app/update/UpdateSourceDialogueWindow.h"
#include "device/UsbDevices.h"
#include "tests/app/update/FeedServer.h"
#include "tests/support/FirmwareImageBuilder.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/SimulatedInterfaces.h"

#include <gtest/gtest.h>

using namespace updatetest;
using testsupport::runMessageLoopUntil;

namespace
{
constexpr int kiv16 = 10;

/** Runs the chooser modally; action runs once the dialog is up. */
juce::String runChooser (UpdateSourceDialogueWindow& window, std::function<void (UpdateSourceDialogueWindow&)> action)
{
    // Queued before the modal call, because getFirmwareFile blocks until the dialogue has ended.
    // The message is handled by the loop that runs meanwhile. The action has to end the dialogue
    // itself, or this function does not return.
    juce::MessageManager::callAsync ([&window, action] { action (window); });
    return window.getFirmwareFile ("Firmware Source", nullptr);
}

// Gives null while the body is not inside a dialogue window, so it is meant for actions that run
// while the chooser is up.
juce::DialogWindow* dialogOf (UpdateSourceDialogueWindow& window)
{
    return window.getBody().findParentComponentOfClass<juce::DialogWindow>();
}

// Gives each test a loopback feed with one KIV 16 release, a local file, and a file chooser that
// answers at once instead of opening a window.
class ChooserTest : public ::testing::Test
{
protected:
    ScopedCacheFolder cache;
    FeedServer feed;
    juce::TemporaryFile localHolder { ".bin" };
    juce::File local = localHolder.getFile();
    // Contents and name are new for every test, so a file left by another run cannot pass for this
    // test's download.
    const std::string image = "image for the chooser " + juce::Uuid().toString().toStdString();
    std::string imageName = "kiv16 " + juce::Uuid().toString().toStdString() + ".bin";

    void SetUp() override
    {
        local.replaceWithText ("local image");
        // An empty File is what a cancelled choice looks like to the body.
        UpdateSourceBody::setFileChooser ([] (auto&, auto&, auto&) { return juce::File(); });
        feed.serveRelease ("KIV 16", "2.1.0", 0x210, "/fw/" + imageName, image);
    }

    void TearDown() override
    {
        // The chooser is set through a static function and would outlast the test, along with
        // whatever a test's lambda refers to.
        UpdateSourceBody::setFileChooser (nullptr);
    }
};

struct EndCase
{
    const char* name;
    int look;
    std::function<void (UpdateSourceDialogueWindow&)> action;
    bool downloaded;   // the result is the downloaded image's path; otherwise empty
};

// GoogleTest finds this by its name and prints the case's name instead of the raw bytes of the
// struct.
void PrintTo (const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

void click (juce::Button& b)
{
    b.triggerClick();
}

// Every way to end the dialogue, with the look it is tried in: 0 is classic, 1 is modern. Each
// action ends the modal run.
const std::vector<EndCase> endCases {
    { "WebNextModern", 1, [] (auto& w) { click (w.getBody().getNextButton()); }, true },
    { "WebNextClassic", 0, [] (auto& w) { click (w.getBody().getNextButton()); }, true },
    { "TypedMissingPath", 1, [] (auto& w) {
          // Sent with a notification, so that the button's listeners hear the switch as they would
          // after a click.
          w.getBody().getFileOption().setToggleState (true, juce::sendNotification);
          w.getBody().getPathEditor().setText ("/nonexistent/kiv16.bin");
          click (w.getBody().getNextButton()); }, false },
    { "Cancel", 1, [] (auto& w) { click (w.getBody().getCancelButton()); }, false },
    { "CancelClassic", 0, [] (auto& w) { click (w.getBody().getCancelButton()); }, false },
    { "EscapeKey", 1, [] (auto& w) { static_cast<juce::Component*> (dialogOf (w))->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)); }, false },
    { "CloseButton", 0, [] (auto& w) { dialogOf (w)->closeButtonPressed(); }, false },
};

class ChooserEnds : public ChooserTest, public ::testing::WithParamInterface<EndCase>
{
};
} // namespace

TEST_P (ChooserEnds, GiveThePathOfAUsableImageOrNothing)
{
    const auto& c = GetParam();
    // The release is looked up before the window is built and handed to it, so the feed must
    // already be serving; SetUp sees to that.
    UpdateSourceDialogueWindow window ("KIV 16", "firmware", c.look, findLatestRelease ("KIV 16", "firmware"));
    EXPECT_EQ (window.getBody().getVersionLabel().getText(), "2.1.0");
    EXPECT_TRUE (window.getBody().getWebOption().getToggleState());

    const auto path = runChooser (window, c.action);

    if (c.downloaded)
    {
        // The file takes the last part of the served path as its name. That name contains a space,
        // which has to survive the way through the URL.
        EXPECT_EQ (path, cache.updateFolder().getChildFile (imageName).getFullPathName());
        EXPECT_EQ (juce::File (path).loadFileAsString().toStdString(), image);
    }
    else
    {
        // This also covers Next with a typed path: a file that does not exist gives an empty
        // result, not the text entered.
        EXPECT_EQ (path, juce::String());
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, ChooserEnds, ::testing::ValuesIn (endCases),
                          [] (const auto& param) { return std::string (param.param.name); });

TEST_F (ChooserTest, FeedDownLeavesOnlyTheFileOption)
{
    // Both feed paths have to fail, so that neither can supply a release.
    feed.server.setResponse (mainPath, Response::withStatus (404));
    feed.server.setResponse (mirrorPath, Response::withStatus (404));

    for (int look : { 0, 1 })
    {
        UpdateSourceDialogueWindow window ("KIV 16", "firmware", look, findLatestRelease ("KIV 16", "firmware"));
        auto& body = window.getBody();
        EXPECT_FALSE (body.getWebOption().isEnabled());
        EXPECT_TRUE (body.getFileOption().getToggleState());
        EXPECT_EQ (body.getVersionLabel().getText(), juce::String());
    }
}

TEST_F (ChooserTest, BrowseSwitchesToTheFileOptionAndKeepsTheTextWhenCancelled)
{
    juce::StringArray titles;
    UpdateSourceBody::setFileChooser ([&] (const juce::String& title, const juce::File&, const juce::String& pattern) {
        titles.add (title + " " + pattern);
        return juce::File();
    });

    UpdateSourceDialogueWindow window ("KIV 16", "firmware", 1, findLatestRelease ("KIV 16", "firmware"));
    auto& body = window.getBody();
    body.getPathEditor().setText ("kept");
    ASSERT_TRUE (body.getWebOption().getToggleState());

    body.getBrowseButton().triggerClick();
    // triggerClick only posts the click, so the loop must run before the chooser is called.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! titles.isEmpty(); }));
    // Browse switches the option even though the choice was cancelled; only the path text stays as
    // it was.
    EXPECT_TRUE (body.getFileOption().getToggleState());
    EXPECT_FALSE (body.getWebOption().getToggleState());
    EXPECT_EQ (body.getPathEditor().getText(), "kept");
    EXPECT_EQ (titles[0], "Please select the firmware file you want to load... *.bin");

    // A file picked goes into the editor, and Next takes it.
    UpdateSourceBody::setFileChooser ([this] (auto&, auto&, auto&) { return local; });
    // The order of the messages matters: the Browse click is posted first, and the Next click is
    // posted only from a later message. The picked path is therefore in the editor when Next reads
    // it.
    const auto path = runChooser (window, [] (auto& w) {
        w.getBody().getBrowseButton().triggerClick();
        juce::MessageManager::callAsync ([&w] { w.getBody().getNextButton().triggerClick(); });
    });
    EXPECT_EQ (path, local.getFullPathName());
}

namespace
{
// The parameter is true when the image comes from the feed and false when it is picked as a file.
class EndToEnd : public ::testing::TestWithParam<bool>
{
protected:
    testsupport::SimulatedInterfaces sim;
    ScopedCacheFolder cache;
    FeedServer feed;
    juce::TemporaryFile localHolder { ".bin" };
};
} // namespace

TEST_P (EndToEnd, SimulatedKiv16IsUpdated)
{
    const bool fromFeed = GetParam();
    kivsim_dfu_set_reboot_delay (100);
    const testsupport::FirmwareImageBuilder builder (KIV_VENDOR_ID, kiv16, { 4000, 3000 });
    const auto bytes = builder.build();
    const std::string image (bytes.begin(), bytes.end());
    const auto name = "kiv16-" + juce::Uuid().toString().toStdString() + ".bin";
    feed.serveRelease ("KIV 16", "4.2.0", 0x420, "/fw/" + name, image);
    // The same bytes are served by the feed and stored locally, so both runs program an identical
    // image.
    localHolder.getFile().replaceWithData (bytes.data(), bytes.size());
    UpdateSourceBody::setFileChooser ([&] (auto&, auto&, auto&) { return localHolder.getFile(); });

    // Starts at release 0x0105, so the 0x0420 awaited at the end can only come from the new
    // firmware.
    sim.plug ("kiv16", "E2E", 0x0105);
    auto* devices = UacLib::UsbDevices::getInstance();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return devices->getDevices (KIV_VENDOR_ID, kiv16).size() == 1; }));
    ASSERT_EQ (getLatestDeviceReleaseNumber ("KIV 16", "firmware"), 0x420);

    juce::String path;
    {
        // The chooser lives only in this block; nothing but the path is carried over to the update
        // dialogue.
        UpdateSourceDialogueWindow chooser ("KIV 16", "firmware", 1, findLatestRelease ("KIV 16", "firmware"));
        path = runChooser (chooser, [fromFeed] (auto& w) {
            if (! fromFeed)
                w.getBody().getBrowseButton().triggerClick();
            juce::MessageManager::callAsync ([&w] { w.getBody().getNextButton().triggerClick(); });
        });
    }
    ASSERT_TRUE (path.isNotEmpty());

    FirmwareUpdateDialogue dialogue (path, devices->getDevices (KIV_VENDOR_ID, kiv16)[0], 1, false, true);
    dialogue.setTiming ({ 30, 10 });
    ASSERT_TRUE (dialogue.isFileSupported());
    dialogue.getBody().getUpdateButton().triggerClick();
    // Both conditions are needed: the click is only posted, so "not updating" may also hold before
    // the update has begun. The visible OK button marks the end.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! dialogue.isUpdating() && dialogue.getBody().getOkButton().isVisible(); }, 30000));
    EXPECT_EQ (dialogue.getBody().getBarText(), "COMPLETE");

    // A finished dialogue is not enough: the interface has to come back, as the single one listed,
    // with the new release number.
    ASSERT_TRUE (runMessageLoopUntil ([] {
        const auto list = testsupport::SimulatedInterfaces::list();
        return list.size() == 1 && list[0].release == 0x0420;
    }));

    UpdateSourceBody::setFileChooser (nullptr);
    // In the other run the path is the temporary file, which localHolder deletes itself.
    if (fromFeed)
        juce::File (path).deleteFile();
}

INSTANTIATE_TEST_SUITE_P (Sources, EndToEnd, ::testing::Values (true, false),
                          [] (const auto& param) { return std::string (param.param ? "FromTheFeed" : "FromAFile"); });

TEST_F (ChooserTest, ItsWindowHasTheTitleAndTheBodyKeepsItsSize)
{
    UpdateSourceDialogueWindow window ("KIV 16", "firmware", 1, findLatestRelease ("KIV 16", "firmware"));
    juce::String title;
    juce::Rectangle<int> bodyBounds;
    // Title and bounds are read inside the action, while the body sits in its dialogue; Cancel
    // then ends the modal run.
    runChooser (window, [&] (auto& w) {
        title = dialogOf (w)->getName();
        bodyBounds = w.getBody().getBounds();
        click (w.getBody().getCancelButton());
    });

    EXPECT_EQ (title, "Firmware Source");
    EXPECT_EQ (bodyBounds.getWidth(), 400);
    EXPECT_EQ (bodyBounds.getHeight(), 300);
}
