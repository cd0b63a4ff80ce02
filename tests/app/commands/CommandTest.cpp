/*
 * Checks the window manager's commands from registration to effect: their texts, order and keys,
 * what invoking them changes, and when they are inactive. Most tests connect a window manager to a
 * simulated interface, invoke a command by its ID through the command manager, then read the
 * windows' state or fetch the command's info afresh. Where a command would launch a program, a
 * recorder usually takes the start instead. The guards for the recorder, PATH and the working
 * directory change state of the whole process, so they are made before the code that reads it. The
 * last test runs a firmware update flow whose modal boxes are handled from a timer.
 */
#include "tests/app/commands/CommandTestSupport.h"

#include "app/DesktopOpener.h"
#include "app/WindowManagerCommands.h"
#include "platform/ProcessStarter.h"
#include "tests/support/DebugCapture.h"
#include "ui/panels/FileManagementComponent.h"

#include <unistd.h>

using namespace testsupport;

namespace
{
/** Start requests of the process starter, recorded instead of run. */
struct StartRecorder
{
    StartRecorder()
    {
        // The callback keeps a pointer to this object, so the object must stay where it was made
        // while the callback is installed; a copy would not receive the starts.
        platform::ProcessStarter::setRecorder ([this] (const std::string& path, const std::vector<std::string>& arguments) {
            starts.push_back ({ path, arguments });
            return true;
        });
    }
    // The body runs before the members are destroyed, so no callback can reach a dead vector. It
    // removes the recorder and does not bring back an earlier one, so two of these must not
    // overlap.
    ~StartRecorder() { platform::ProcessStarter::setRecorder ({}); }

    // One entry for each start in call order: the program's path, then its arguments without the
    // program itself.
    std::vector<std::pair<std::string, std::vector<std::string>>> starts;
};

/** The working directory changed for the test's time. */
struct ScopedWorkingDirectory
{
    explicit ScopedWorkingDirectory (const juce::File& folder) { folder.setAsCurrentWorkingDirectory(); }
    ~ScopedWorkingDirectory() { previous.setAsCurrentWorkingDirectory(); }
    // This initialiser runs before the constructor's body changes the folder, so it holds the old
    // one. Filling it in the body after the change would save the wrong folder.
    juce::File previous = juce::File::getCurrentWorkingDirectory();
};

/** PATH set for the test's time. */
struct ScopedPath
{
    // The last argument lets setenv replace an existing value; with 0 a PATH that is already set
    // would stay as it was.
    explicit ScopedPath (const juce::String& value) { ::setenv ("PATH", value.toRawUTF8(), 1); }
    ~ScopedPath() { ::setenv ("PATH", previous.c_str(), 1); }
    // Copied into a string before the constructor's body calls setenv, after which the pointer
    // from getenv may no longer be valid. The null check is needed because a std::string cannot be
    // built from a null pointer.
    std::string previous = std::getenv ("PATH") != nullptr ? std::getenv ("PATH") : "";
};

// Uses the opener's own search on the PATH of the moment, so the tests compare with this machine's
// path instead of a fixed one.
std::string xdgOpenOnPath()
{
    return DesktopOpener::findOnPath ("xdg-open", std::getenv ("PATH")).getFullPathName().toStdString();
}

juce::ApplicationCommandInfo infoOf (juce::ApplicationCommandManager& commands, juce::CommandID id)
{
    // Starts from the info stored at registration, whose flags can be out of date by now. The ID
    // must be registered, since the pointer is dereferenced unchecked.
    juce::ApplicationCommandInfo info (*commands.getCommandForID (id));
    // More than a check: this call has the command's target fill in the info again, so the texts
    // and flags returned are the current ones.
    EXPECT_NE (commands.getTargetForCommand (id, info), nullptr);
    return info;
}

//==============================================================================
TEST (CommandDescriptions, TextsCategoriesKeysAndTheOrderOfTheWindowManagersCommands)
{
    PrivateUserFolders folders;
    RunningWindowManager wm;

    juce::Array<juce::CommandID> listed;
    wm->getAllCommands (listed);
    // Array equality goes by position, so a moved command fails as well as a missing one. The IDs
    // are written as numbers, so a renumbered constant fails here too.
    const juce::Array<juce::CommandID> expectedOrder { 0x20002, 0x20005, 0x20003, 0x20004, 0x2000E, 0x2000D, 0x20012,
                                                       0x20048, 0x20047, 0x20035, 0x20036, 0x20038, 0x2004B,
                                                       0x20010, 0x20011 };
    EXPECT_EQ (listed, expectedOrder);

    struct Row
    {
        juce::CommandID id;
        const char* shortName;
        const char* description;
        char key;  // with Ctrl, 0 for none
    };
    const Row rows[] = {
        { 0x20002, "Open", "Open a configuration file.", 'o' },
        { 0x20003, "Close", "Close the mixer window.", 'w' },
        { 0x20004, "Quit", "Quit.", 'q' },
        { 0x20005, "Save", "Save the current configuration.", 's' },
        { 0x2000D, "Show Window", "Displays the main window.", 0 },
        { 0x2000E, "Check for Updates", "Checks for Software and Firmware updates.", 0 },
        { 0x20010, "Visit Tessmar Knowledge Base", "Visit Tessmar Knowledge Base", 0 },
        { 0x20011, "Visit KIV Knowledge Base", "Visit KIV Knowledge Base.", 0 },
        { 0x20012, "About KIV", "About the KIV Application.", 0 },
        { 0x20035, "Classic", "Classic User Interface", 0 },
        { 0x20036, "Modern", "Modern User Interface", 0 },
        { 0x20038, "Restore state", "Restore previous state", 0 },
        { 0x20047, "Show Window", "Displays the main window.", 0 },
        { 0x20048, "Show Window", "Displays the main window.", '4' },
        { 0x2004B, "Register Product", "Register your Tessmar product.", 0 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String::toHexString (row.id).toStdString());
        const auto* registered = wm.commandManager.getCommandForID (row.id);
        ASSERT_NE (registered, nullptr);
        EXPECT_EQ (registered->shortName, row.shortName);
        EXPECT_EQ (registered->description, row.description);
        EXPECT_EQ (registered->categoryName, "General");
        // Only the states (inactive before a connection) are set; no other flag.
        EXPECT_EQ (registered->flags & ~(juce::ApplicationCommandInfo::isDisabled | juce::ApplicationCommandInfo::isTicked), 0);
        if (row.key == 0)
            EXPECT_TRUE (registered->defaultKeypresses.isEmpty());
        else
            EXPECT_EQ (registered->defaultKeypresses, juce::Array<juce::KeyPress> ({ juce::KeyPress (row.key, juce::ModifierKeys::ctrlModifier, 0) }));
    }

    // No manual under the tests' working directory: its command is not there.
    EXPECT_EQ (wm.commandManager.getCommandForID (CommandIds::openManual), nullptr);
}

TEST (CommandDescriptions, TheWindowCommandsTakeTheProductsTextsOnceConnectedAndOnlyListedClosedWindowsAreActive)
{
    ConnectedWindowManager c ("kiv16", "KIV 16");
    ASSERT_TRUE (c.wm->isConnected());
    auto& commands = c.commands();

    struct Row
    {
        juce::CommandID id;
        const char* shortName;
        const char* description;
        bool active;
    };
    // Before a connection all three carry the same generic text. On KIV 16 the first two take the
    // product's texts and are active while their windows are closed; 0x20047 keeps the generic
    // text and stays inactive.
    for (const auto& row : { Row { 0x2000D, "Show Mixer", "Open the Mixer Window.", true },
                             Row { 0x20048, "Show System Panel", "Open the System Panel.", true },
                             Row { 0x20047, "Show Window", "Displays the main window.", false } })
    {
        SCOPED_TRACE (row.shortName);
        const auto info = infoOf (commands, row.id);
        EXPECT_EQ (info.shortName, row.shortName);
        EXPECT_EQ (info.description, row.description);
        EXPECT_EQ ((info.flags & juce::ApplicationCommandInfo::isDisabled) == 0, row.active);
    }

    ASSERT_TRUE (c.wm->openWindow (1, false));
    // 0x20048 stands for window 1, so opening that window turns its command off. The info has to
    // be fetched again, as an earlier copy would keep its old flags.
    EXPECT_NE (infoOf (commands, 0x20048).flags & juce::ApplicationCommandInfo::isDisabled, 0);

    // The rack's system panel toggles from its command.
    EXPECT_TRUE (commands.invokeDirectly (0x2000D, false));
    EXPECT_TRUE (c.wm->isWindowOpen (0));
    // Closed first because the command is inactive while its window is open, and an inactive
    // command is not performed.
    c.wm->closeWindow (1);
    EXPECT_TRUE (commands.invokeDirectly (0x20048, false));
    EXPECT_TRUE (c.wm->isWindowOpen (1));
}

//==============================================================================
TEST (CommandPerform, CloseQuitLooksRestoreAndAbout)
{
    ConnectedWindowManager c ("kiv8", "KIV 8");
    auto& commands = c.commands();
    auto& wm = c.wm;
    ASSERT_NE (wm->getDeviceObject(), nullptr);

    // Restore state: the stored settings are written to the interface again.
    kivsim_clear_request_log (c.serial.c_str());
    EXPECT_TRUE (commands.invokeDirectly (CommandIds::restoreState, false));
    // Only entries marked as sets count. The log was cleared just before the command, so writes
    // made while connecting are not among them.
    int sets = 0;
    for (auto& r : SimulatedInterfaces::requests (c.serial))
        sets += r.isSet ? 1 : 0;
    EXPECT_GT (sets, 0);

    // Classic and Modern: the look changes and the ticks follow it.
    for (const auto& [id, look] : { std::pair<juce::CommandID, int> { CommandIds::classicLook, 0 }, { CommandIds::modernLook, 1 } })
    {
        // Going to Classic first makes the Modern step a real change, whatever look was active at
        // the start.
        EXPECT_TRUE (commands.invokeDirectly (id, false));
        EXPECT_EQ (wm->getLook(), look);
        EXPECT_NE (infoOf (commands, id).flags & juce::ApplicationCommandInfo::isTicked, 0);
        // The other look of the pair must have lost its tick, so one of the two is ticked after
        // each switch.
        EXPECT_EQ (infoOf (commands, id == CommandIds::classicLook ? CommandIds::modernLook : CommandIds::classicLook).flags
                       & juce::ApplicationCommandInfo::isTicked,
                   0);
    }

    // About: its box in the current look, counted as open while it shows.
    {
        bool openWhileShowing = false;
        ModalAnswerer answerer;
        // Armed before the command, which returns only after the box is gone; the timer fires from
        // the message loop that runs meanwhile. The box has to stay up longer than these 5 ms for
        // the probe to see it.
        juce::Timer::callAfterDelay (5, [&] { openWhileShowing = wm->hasAnythingOpen(); });
        EXPECT_TRUE (commands.invokeDirectly (CommandIds::about, false));
        ASSERT_EQ (answerer.seen.size(), 1);
        EXPECT_EQ (answerer.seen[0], "About Tessmar KIV");
        EXPECT_TRUE (openWhileShowing);
        EXPECT_FALSE (wm->hasAnythingOpen());
    }

    // Quit goes to the application's quit.
    EXPECT_EQ (c.wm.quits, 0);
    EXPECT_TRUE (commands.invokeDirectly (CommandIds::quit, false));
    EXPECT_EQ (c.wm.quits, 1);

    // Close: every window.
    ASSERT_TRUE (wm->openWindow (0, false));
    // A window had to be opened for this: with none open the command is inactive and would not be
    // performed, as the last check shows.
    EXPECT_TRUE (commands.invokeDirectly (CommandIds::close, false));
    EXPECT_EQ (wm->getNumOpenWindows(), 0);
    EXPECT_NE (infoOf (commands, CommandIds::close).flags & juce::ApplicationCommandInfo::isDisabled, 0);
}

TEST (CommandPerform, OpenAndSaveReachThePresetPages)
{
    ConnectedWindowManager c ("kiv4", "KIV 4");
    ASSERT_NE (c.wm->getDeviceObject(), nullptr);

    // The compact model's preset manager is a window of its own.
    EXPECT_TRUE (c.commands().invokeDirectly (CommandIds::open, false));
    ASSERT_TRUE (c.wm->isWindowOpen (3));
    // Looks the page up anew for each check, so no pointer is kept across a command that may
    // replace the content. Answers null when the window is missing or its content is of another
    // type.
    auto pages = [&] {
        auto* window = dynamic_cast<juce::ResizableWindow*> (c.wm->getWindow (3));
        return window != nullptr ? dynamic_cast<FileManagementComponent*> (window->getContentComponent()) : nullptr;
    };
    ASSERT_NE (pages(), nullptr);
    EXPECT_EQ (pages()->getPageKind(), FileManagementComponent::loadPage);

    // Save in the same window turns to the save page.
    EXPECT_TRUE (c.commands().invokeDirectly (CommandIds::save, false));
    ASSERT_NE (pages(), nullptr);
    EXPECT_EQ (pages()->getPageKind(), FileManagementComponent::savePage);
}

TEST (CommandPerform, KnowledgeBasesStartXdgOpenByItsFullPathWithTheAddress)
{
    PrivateUserFolders folders;
    StartRecorder recorder;
    const auto opener = xdgOpenOnPath();
    ASSERT_FALSE (opener.empty()) << "xdg-open is not installed (scripts/setup.sh)";

    {
        // The maker's page needs no connected interface, while the product's page takes its
        // address from the product, so the second block connects one. Each block ends its window
        // manager before the next is made.
        RunningWindowManager wm;
        EXPECT_TRUE (wm.commandManager.invokeDirectly (CommandIds::visitTessmarKnowledgeBase, false));
    }
    {
        ConnectedWindowManager c ("kiv16", "KIV 16");
        EXPECT_TRUE (c.commands().invokeDirectly (CommandIds::visitProductKnowledgeBase, false));
    }

    // Asserted, not only expected, because the lines below index into the vector.
    ASSERT_EQ (recorder.starts.size(), 2u);
    EXPECT_EQ (recorder.starts[0].first, opener);
    // A vector of one entry: the address must arrive as a single argument, with its query
    // parameters kept by toString (true).
    EXPECT_EQ (recorder.starts[0].second, std::vector<std::string> { WindowManagerCommands::makersKnowledgeBase().toString (true).toStdString() });
    EXPECT_EQ (recorder.starts[1].first, opener);
    EXPECT_EQ (recorder.starts[1].second,
               std::vector<std::string> { productNamed ("KIV 16").getSupportUrl().toString (true).toStdString() });
    // The checks above would still pass if both sources gave the same address; this one would not.
    EXPECT_NE (recorder.starts[0].second, recorder.starts[1].second);
}

TEST (CommandPerform, TheManualPresentAtStartIsOfferedAndOpenedUnderAWorkingDirectoryOfAnyName)
{
    PrivateUserFolders folders;
    StartRecorder recorder;
    // Quotes, a space and a command substitution: all of it is only a name.
    const auto home = folders.root.getChildFile ("kiv's \"manual\" $(touch pwned)");
    const auto manual = home.getChildFile ("Documentation/Qoro22-Manual.pdf");
    // Creating the file also creates its missing parent folders, so the working directory set
    // below exists.
    ASSERT_TRUE (manual.create().wasOk());
    ASSERT_TRUE (manual.replaceWithText ("%PDF-1.4\n"));
    // Set before the window manager is made, because the manual is looked for once at the start,
    // under the working directory of that moment.
    ScopedWorkingDirectory cwd (home);

    ConnectedWindowManager c ("kiv8", "KIV 8");
    EXPECT_EQ (c.wm->getManual(), manual);

    juce::Array<juce::CommandID> listed;
    c.wm->getAllCommands (listed);
    // A missing entry has index -1, so a list without the manual cannot pass: the right side is at
    // least 0.
    EXPECT_EQ (listed.indexOf (CommandIds::openManual), listed.indexOf (CommandIds::registerProduct) + 1);

    const auto help = describeMenu (c.wm->getMenuForIndex (3, "Help"));
    // With position 0, rfind only tries the very beginning, so 0 means the menu starts with this
    // text and any other start gives npos.
    EXPECT_EQ (help.rfind ("Open Manual | Visit KIV Knowledge Base", 0), 0u) << help;

    EXPECT_TRUE (c.commands().invokeDirectly (CommandIds::openManual, false));
    ASSERT_EQ (recorder.starts.size(), 1u);
    EXPECT_EQ (recorder.starts[0].first, xdgOpenOnPath());
    EXPECT_EQ (recorder.starts[0].second, std::vector<std::string> { manual.getFullPathName().toStdString() });
    // Had a shell expanded the name, touch would have left this file in the working directory,
    // which is home.
    EXPECT_FALSE (home.getChildFile ("pwned").exists());
}

TEST (CommandPerform, AManualCreatedAfterStartIsNeverOffered)
{
    PrivateUserFolders folders;
    StartRecorder recorder;
    const auto home = folders.root.getChildFile ("later");
    ASSERT_TRUE (home.createDirectory().wasOk());
    ScopedWorkingDirectory cwd (home);

    // Made while the folder is still empty. The manual is created on the next line, so only a
    // second look at the disk could find it.
    ConnectedWindowManager c ("kiv8", "KIV 8");
    ASSERT_TRUE (home.getChildFile ("Documentation/Qoro22-Manual.pdf").create().wasOk());

    juce::Array<juce::CommandID> listed;
    c.wm->getAllCommands (listed);
    EXPECT_FALSE (listed.contains (CommandIds::openManual));
    EXPECT_EQ (describeMenu (c.wm->getMenuForIndex (3, "Help")).find ("Open Manual"), std::string::npos);
    EXPECT_FALSE (c.commands().invokeDirectly (CommandIds::openManual, false));
    EXPECT_TRUE (recorder.starts.empty());
}

//==============================================================================
TEST (DesktopOpener, AStandInXdgOpenOnPathReceivesTheTargetAsItsOneArgument)
{
    PrivateUserFolders folders;
    const auto bin = folders.root.getChildFile ("bin");
    ASSERT_TRUE (bin.createDirectory().wasOk());
    const auto record = folders.root.getChildFile ("arguments");
    const auto script = bin.getChildFile ("xdg-open");
    // The script writes the argument count and then each argument on its own line. It writes to a
    // ".part" file and renames it, so once the record exists it is complete. The explicit line
    // ending matters: a carriage return after /bin/sh would become part of the interpreter's name.
    ASSERT_TRUE (script.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + record.getFullPathName() + ".part\"\n"
                                         "mv \"" + record.getFullPathName() + ".part\" \"" + record.getFullPathName() + "\"\n", false, false, "\n"));
    ASSERT_TRUE (script.setExecutePermission (true));

    // An empty entry (the working directory) and a relative one come first: never searched.
    ScopedPath path (":relative:" + bin.getFullPathName() + ":/usr/bin:/bin");
    // Had the target been split at its spaces, the recorded count would not be 1. It holds no line
    // break, since the record is read back line by line.
    const juce::String target ("/tmp/a b/it's \"the\" $(manual).pdf");
    ASSERT_TRUE (DesktopOpener::open (target));

    // The script runs in a process of its own, so its record can appear some time after open has
    // returned.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return record.existsAsFile(); }));
    juce::StringArray lines;
    record.readLines (lines);
    lines.removeEmptyStrings();
    EXPECT_EQ (lines, juce::StringArray (juce::String ("1"), target));
}

TEST (DesktopOpener, WithoutXdgOpenNothingStartsAndTheDebuggerIsTold)
{
    PrivateUserFolders folders;
    StartRecorder recorder;
    DebugCapture debug;
    const auto empty = folders.root.getChildFile ("empty");
    ASSERT_TRUE (empty.createDirectory().wasOk());
    // Present but not executable counts as missing.
    ASSERT_TRUE (empty.getChildFile ("xdg-open").replaceWithText ("#!/bin/sh\n"));
    // PATH holds this folder alone, so an xdg-open installed elsewhere cannot be found.
    ScopedPath path (empty.getFullPathName());

    EXPECT_FALSE (DesktopOpener::open ("https://example.com/"));
    EXPECT_TRUE (recorder.starts.empty());
    EXPECT_TRUE (debug.contains ("Cannot open https://example.com/: xdg-open was not found on PATH"));
}
} // namespace

namespace
{
/** While the firmware source chooser shows, the commands that would cut into the update flow
    are inactive; every box of the flow is answered. */
class FirmwareFlowWatcher : private juce::Timer
{
public:
    // Polls every 20 ms because the flow shows its boxes inside one call of the test, which cannot
    // act between them, while a timer still fires from the message loop.
    FirmwareFlowWatcher (juce::ApplicationCommandManager& manager) : commands (manager) { startTimer (20); }

    // Filled only while the "Firmware Source" box shows; true means the command was active.
    std::map<juce::CommandID, bool> activeDuringChooser;
    juce::StringArray seen;

private:
    void timerCallback() override
    {
        auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        // A box that is modal but not yet on screen is left for a later tick.
        if (modal == nullptr || ! modal->isShowing())
            return;

        // The box that waits for the release feed ends by itself.
        if (modal == waiting)
            return;
        // Comes after the check for the waiting box, which would otherwise be listed again on
        // every tick.
        seen.add (modal->getName());
        if (modal->getName() == "Checking for updates...")
        {
            waiting = modal;
            return;
        }

        const bool chooser = modal->getName() == "Firmware Source";
        if (chooser)
        {
            for (auto id : { (juce::CommandID) CommandIds::showWindow0, (juce::CommandID) CommandIds::checkForUpdates,
                             (juce::CommandID) CommandIds::registerProduct, (juce::CommandID) CommandIds::about })
            {
                // The same refresh as in infoOf but without expecting a target; if there is none,
                // the flags from registration stay.
                juce::ApplicationCommandInfo info (*commands.getCommandForID (id));
                commands.getTargetForCommand (id, info);
                activeDuringChooser[id] = (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
            }
        }
        // Comes last, because the flags above must be read while the chooser is still up. The
        // chooser ends with 0, the other boxes with 1.
        modal->exitModalState (chooser ? 0 : 1);
    }

    juce::ApplicationCommandManager& commands;
    // Turns null when the box is deleted, so a later box at the same address is not mistaken for
    // the waiting one.
    juce::Component::SafePointer<juce::Component> waiting;
};

TEST (CommandStates, WhileTheFirmwareIsBeingChosenWindowsUpdatesAndRegistrationAreInactive)
{
    PrivateUserFolders folders;
    NoReleaseFeed feed;
    SimulatedInterfaces sim;
    sim.plug ("kiv4", {}, 322);
    storeGui ("KIV 4", "<gui show-product-reg=\"0\"><windows/></gui>");

    RunningWindowManager wm;
    // Must exist before monitoring starts: that call returns only when the flow is over, so
    // nothing after it could answer the boxes.
    FirmwareFlowWatcher watcher (wm.commandManager);
    wm->startDeviceMonitoring();

    // Names and order must match exactly. A flow that never reached the chooser stops here, as the
    // map below would be empty.
    ASSERT_EQ (watcher.seen, juce::StringArray ({ "Firmware Update Required", "Checking for updates...", "Firmware Source", "Error" }));
    // About being active shows that the other three are held back by the flow and not by a lock on
    // every command while a box is modal.
    EXPECT_EQ (watcher.activeDuringChooser, (std::map<juce::CommandID, bool> { { CommandIds::showWindow0, false },
                                                                              { CommandIds::checkForUpdates, false },
                                                                              { CommandIds::about, true },
                                                                              { CommandIds::registerProduct, false } }));

    // After the flow: the update can be asked for again.
    juce::ApplicationCommandInfo info (*wm.commandManager.getCommandForID (CommandIds::checkForUpdates));
    wm.commandManager.getTargetForCommand (CommandIds::checkForUpdates, info);
    EXPECT_EQ (info.flags & juce::ApplicationCommandInfo::isDisabled, 0);
}
} // namespace
