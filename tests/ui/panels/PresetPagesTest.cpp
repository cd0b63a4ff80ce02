// The preset pages in their three homes (over a KIV 8 mixer content, over the KIV 4 panel in
// its main window, and as the KIV 4 preset-manager window), on real models over simulated
// interfaces, each test in its own application-data folder: loading, renaming, deleting,
// saving, exporting, closing, and every failure told rather than shown as success.

#include "app/dialogs/ModernGenericDialogueComponent.h"
#include "tests/ui/panels/PresetPageTestSupport.h"

using namespace presetpagetests;

namespace
{
// Each test acts as a user would, through presses, keys and editor text, and then checks what
// reached the interface, what the folder holds and what was announced or asked in a box. The
// parameterised tests share a fixture of one world and one host; those that loop over cases with
// side effects on both build a further pair for each case. Setup comes before the page is opened
// and the write log is cleared afterwards, so that a write found later belongs to the action under
// test. Where a result may arrive through the message loop, the test runs the loop until it is
// seen.
constexpr int inputUnit = InputControlModel::unitId;

// The parameter picks both the simulated model and the home of the pages. googletest builds a new
// fixture for each test, so no preset, box or close request carries over.
struct PresetPages : ::testing::TestWithParam<Host>
{
    PresetPages() : world (modelOf (GetParam())) {}

    /** Opens the load page over two presets: "Bright" (gain 30 dB) and "Warm" (gain 12 dB);
        the interface is then at 0 dB. */
    LoadPresetComponent& openLoadPage()
    {
        // A save stores what the interface holds at that moment, so each gain is set before its
        // save. Gains travel as dB times 256: Bright holds 7680 and Warm 3072, which tells the two
        // apart in the write log.
        world.setGain (0, 30);
        world.savePreset ("Bright");
        world.setGain (0, 12);
        world.savePreset ("Warm");
        // Neither preset holds 0 dB, so loading either one has to change the gain.
        world.setGain (0, 0);
        host.presets->showLoadPresetPage();
        // Drops the writes made by the setup and the opening; tests can then take an empty log as
        // proof that nothing was sent.
        world.kiv.clearLog();
        auto* page = host.pages->getLoadPage();
        EXPECT_NE (page, nullptr);
        return *page;
    }

    // Rows are numbered in the list's order, so after openLoadPage row 0 is Bright and row 1 is
    // Warm.
    PresetModel& row (LoadPresetComponent& page, int index)
    {
        auto* r = page.getListModel().getRowComponent (index);
        EXPECT_NE (r, nullptr) << "no row " << index;
        return *r;
    }

    /** The window closes with the pages only where the pages are its whole content. */
    void expectWindowAfterClose()
    {
        // Counts since the host was made, so it fits a test that has closed the pages exactly
        // once. Requests are counted without destroying the window, which is why the host can
        // still be examined here.
        EXPECT_EQ (host.closeRequests(), GetParam() == Host::kiv4PresetWindow ? 1 : 0);
    }

    // Must stay above the host: the host is built on this world's device, and members are
    // destroyed in reverse order, so the host goes while the device still exists.
    PageWorld world;
    PageHost host { GetParam(), *world.kiv.device };
};
} // namespace

TEST_P (PresetPages, OpeningShowsTheLoadPageOverTheDimmedContent)
{
    auto& page = openLoadPage();
    auto& pages = *host.pages;

    EXPECT_EQ (pages.getPageKind(), FileManagementComponent::loadPage);
    EXPECT_TRUE (pages.isVisible());
    EXPECT_TRUE (pages.getOverlay().isOverlayShown());
    // The page leaves the top 50 pixels of the host free. In the 900 by 700 mixer content that
    // makes it 900 by 650, starting at y = 50.
    EXPECT_EQ (page.getBounds(), pages.getLocalBounds().withTrimmedTop (50));
    EXPECT_EQ (page.getFirstHeading().getText(), "LOAD MIXER");
    EXPECT_EQ (page.getSecondHeading().getText(), "CONFIGURATION");
    EXPECT_EQ (page.getList().getName(), "Load Preset List");
    EXPECT_EQ (page.getList().getWidth(), 400);
    EXPECT_EQ (page.getLoadButton().getBounds().getWidth(), 120);
    EXPECT_EQ (page.getFileButton().getButtonText(), "OR LOAD FROM FILE");
    EXPECT_EQ (page.getFileButton().getWidth(), 200);
    // Compares the whole list, so a second announcement during opening would fail as well as a
    // wrong text.
    EXPECT_EQ (world.announced, juce::StringArray (FileManagementComponent::loadOpeningText()));
    EXPECT_EQ (page.getListModel().getNames(), juce::StringArray ("Bright", "Warm"));
    EXPECT_EQ (row (page, 1).getLabel().getText(), "Warm");
    EXPECT_EQ (row (page, 1).getDeleteButton().getDescription(), "delete Warm preset");
}

TEST_P (PresetPages, DoubleClickLoadsThePresetAndClosesThePages)
{
    auto& page = openLoadPage();
    // A press with click count 2 is enough to load; no single click has to come before it to
    // select the row.
    press (row (page, 0), 2);

    EXPECT_TRUE (world.wrote ({ inputUnit, 1, 0, 30 * 256 })) << "the preset's gain was not written";
    EXPECT_EQ (host.pages->getPageKind(), FileManagementComponent::noPage);
    EXPECT_EQ (host.pages->getLoadPage(), nullptr);
    EXPECT_EQ (host.pages->getLastPresetName(), "Bright");
    // The mixer content hands its pages a callback that records the completed name, so this check
    // is made for that host alone.
    if (host.mixer != nullptr)
        EXPECT_EQ (host.mixer->completed, juce::StringArray ("Bright"));
    expectWindowAfterClose();
}

TEST_P (PresetPages, APresetWhoseFileWentLoadsNothingAndStillCloses)
{
    auto& page = openLoadPage();
    // Deletes through the store's static function, behind the page's back: the open list still
    // shows the Bright row, and the press below lands on a preset that has no file.
    ASSERT_TRUE (PresetStore::deletePreset ("Bright", *world.kiv.definition)); // by another window

    press (row (page, 0), 2);

    EXPECT_TRUE (world.writes().empty());
    EXPECT_EQ (host.pages->getLoadPage(), nullptr);
    // The name is remembered after a load that worked, so here it stays empty although the page
    // closes.
    EXPECT_EQ (host.pages->getLastPresetName(), "");
    if (host.mixer != nullptr)
        EXPECT_TRUE (host.mixer->completed.isEmpty()) << "nothing was loaded";
    expectWindowAfterClose();
}

TEST_P (PresetPages, ASecondClickWithinTheRenameDelayLoadsInsteadOfRenaming)
{
    auto& page = openLoadPage();
    auto& warm = row (page, 1);
    // The first press on an unselected row selects it and brings up its delete button. A further
    // single press on the selected row is what starts the rename delay.
    press (warm, 1);
    EXPECT_TRUE (warm.isSelected());
    EXPECT_TRUE (warm.getDeleteButton().isVisible());
    EXPECT_EQ (page.getLoadButton().getDescription(), "toggle this button to load the Warm preset and return to the mixer window");
    EXPECT_TRUE (world.announced.contains ("Warm selected"));

    press (warm, 1);
    EXPECT_TRUE (warm.isTimerRunning()) << "the rename waits 300 ms";
    // No message loop runs between these presses, so the rename timer cannot fire first. The
    // double click has to win over the pending rename: Warm is loaded, 12 * 256 = 3072, and both
    // names stay as they were.
    press (warm, 2);

    EXPECT_TRUE (world.wrote ({ inputUnit, 1, 0, 12 * 256 }));
    EXPECT_EQ (host.pages->getLoadPage(), nullptr);
    EXPECT_EQ (world.names(), juce::StringArray ("Bright", "Warm"));
}

TEST_P (PresetPages, TheLoadButtonLoadsTheSelectedRow)
{
    auto& page = openLoadPage();
    clickButton (page.getLoadButton());
    EXPECT_NE (host.pages->getLoadPage(), nullptr) << "nothing selected: nothing to load";

    // A single press selects without loading, so the write checked below comes from the button.
    press (row (page, 1), 1);
    clickButton (page.getLoadButton());
    EXPECT_TRUE (world.wrote ({ inputUnit, 1, 0, 12 * 256 }));
    EXPECT_EQ (host.pages->getLoadPage(), nullptr);
}

TEST_P (PresetPages, DeleteRemovesTheFileAtOnceAndAnnouncesIt)
{
    auto& page = openLoadPage();
    auto& bright = row (page, 0);
    press (bright, 1);
    // Removes the announcements of opening and selecting, leaving those the deletion makes.
    world.announced.clear();

    clickButton (bright.getDeleteButton());

    EXPECT_EQ (world.names(), juce::StringArray ("Warm"));
    EXPECT_FALSE (world.folder.presets().getChildFile ("bright.xml").exists());
    // The list is checked apart from the folder: the file being gone does not prove that the page
    // has read the folder again.
    EXPECT_EQ (page.getListModel().getNames(), juce::StringArray ("Warm"));
    EXPECT_TRUE (world.announced.contains ("Bright deleted"));
    EXPECT_TRUE (world.boxes.empty()) << "deleting asks nothing";
    EXPECT_NE (host.pages->getLoadPage(), nullptr);
}

TEST_P (PresetPages, RenamingInPlace)
{
    // Each case gives the typed text, the names expected in the folder and the title of the
    // expected box. A null title means the rename is accepted without a message.
    const struct { const char* typed; juce::StringArray names; const char* boxTitle; } cases[] = {
        { "Gig Night", { "Gig Night", "Warm" }, nullptr },
        { "Warm", { "Bright", "Warm" }, "Preset already exists" },
        { "", { "Bright", "Warm" }, "Invalid preset name" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        // Every case needs an untouched folder and an empty box record, so it gets its own world
        // beside the fixture's. The inner world takes over the announcement sink and clears it
        // when it goes, so the fixture's world.announced is of no use in this test.
        PageWorld w (modelOf (GetParam()));
        PageHost h (GetParam(), *w.kiv.device);
        w.setGain (0, 30);
        w.savePreset ("Bright");
        w.savePreset ("Warm");
        h.presets->showLoadPresetPage();
        auto& list = h.pages->getLoadPage()->getListModel();

        auto& bright = *list.getRowComponent (0);
        press (bright, 1);
        press (bright, 1);
        // Calling the callback directly replaces the wait and keeps the test independent of the
        // clock.
        bright.timerCallback(); // the 300 ms have passed
        ASSERT_TRUE (bright.getLabel().isBeingEdited());
        EXPECT_FALSE (bright.getDeleteButton().isVisible());

        bright.getLabel().getCurrentTextEditor()->setText (c.typed, false);
        // False means that the editor's contents are not discarded, so this commits the typed text
        // as leaving the field would.
        bright.getLabel().hideEditor (false);

        EXPECT_EQ (w.names(), c.names);
        if (c.boxTitle == nullptr)
            EXPECT_TRUE (w.boxes.empty());
        else
        {
            ASSERT_EQ (w.boxes.size(), 1u);
            EXPECT_EQ (w.boxes[0].title, c.boxTitle);
        }

        // The list shows the folder, the row its own name, and the delete button is back.
        auto* first = list.getRowComponent (0);
        // The row is fetched again because the list may have given out other components after the
        // rename. Index 0 fits all three cases: "Gig Night" sorts before "Warm", and a refused
        // rename leaves "Bright" first.
        ASSERT_NE (first, nullptr);
        EXPECT_EQ (first->getLabel().getText(), c.names[0]);
        EXPECT_TRUE (list.getRowComponent (0)->isSelected());
        EXPECT_TRUE (list.getRowComponent (0)->getDeleteButton().isVisible());
    }
}

TEST_P (PresetPages, ARenameAfterANewFileAppearedRenamesTheClickedRow)
{
    world.savePreset ("Bright");
    world.savePreset ("Warm");
    host.presets->showLoadPresetPage();
    auto& list = host.pages->getLoadPage()->getListModel();
    auto& warm = *list.getRowComponent (1);
    press (warm, 1);
    press (warm, 1);

    // The new name sorts to the front, so in the folder index 1 is now Bright while the list on
    // screen still has Warm there. A rename that looked up the row's index in a fresh scan would
    // change Bright; the expected names show that Warm became Evening.
    world.savePreset ("Afternoon"); // by another window: the list has not been read again
    warm.timerCallback();
    warm.getLabel().getCurrentTextEditor()->setText ("Evening", false);
    warm.getLabel().hideEditor (false);

    EXPECT_EQ (world.names(), juce::StringArray ("Afternoon", "Bright", "Evening"));
}

TEST_P (PresetPages, SavingUnderAnExistingNameAsksFirst)
{
    world.setGain (0, 30);
    world.savePreset ("Live");
    const auto file = world.folder.presets().getChildFile ("live.xml");
    const auto before = file.loadFileAsString();
    // Differs from the 30 dB in the file, so a replaced file cannot have the same text as before.
    world.setGain (0, 40);

    // Cancel: nothing is written and the page stays.
    host.presets->showSavePresetPage();
    auto& page = *host.pages->getSavePage();
    page.getNameEditor().setText ("Live");
    // 0 is the answer of Cancel and 1 that of OK; the world answers 1 unless told otherwise.
    world.boxAnswer = 0;
    clickButton (page.getSaveButton());

    ASSERT_EQ (world.boxes.size(), 1u);
    EXPECT_EQ (world.boxes[0].title, "Preset already exists");
    EXPECT_EQ (world.boxes[0].message, "Click OK to replace");
    EXPECT_TRUE (world.boxes[0].withCancel);
    EXPECT_EQ (file.loadFileAsString(), before);
    EXPECT_NE (host.pages->getSavePage(), nullptr);
    EXPECT_EQ (host.pages->getLastPresetName(), "");
    EXPECT_EQ (host.closeRequests(), 0);

    // OK: replaced, remembered, closed.
    world.boxAnswer = 1;
    // The cancelled page is used again without being reopened, which also shows that it still
    // works after a refusal.
    clickButton (page.getSaveButton());
    EXPECT_NE (file.loadFileAsString(), before);
    // Looks for the raw value 10240, the form in which 40 dB is stored.
    EXPECT_TRUE (file.loadFileAsString().contains (juce::String (40 * 256)));
    EXPECT_EQ (world.names(), juce::StringArray ("Live"));
    EXPECT_EQ (host.pages->getSavePage(), nullptr);
    EXPECT_EQ (host.pages->getLastPresetName(), "Live");
    expectWindowAfterClose();

    // The next save page starts with the name.
    host.presets->showSavePresetPage();
    // Opening again is possible in the preset-manager window too, since its close request was
    // merely counted.
    EXPECT_EQ (host.pages->getSavePage()->getNameEditor().getText(), "Live");
}

TEST_P (PresetPages, SavingWithoutANameIsRefused)
{
    host.presets->showSavePresetPage();
    auto& page = *host.pages->getSavePage();
    EXPECT_EQ (page.getNameEditor().getName(), "Name Editor");
    // The editor is left untouched, so the text it shows is its placeholder. Saving must treat
    // that as an empty name and not create a preset called after it.
    page.save();

    ASSERT_EQ (world.boxes.size(), 1u);
    EXPECT_EQ (world.boxes[0].title, "Invalid preset name");
    EXPECT_EQ (world.boxes[0].message, "Please enter a valid preset name.");
    EXPECT_FALSE (world.boxes[0].withCancel);
    EXPECT_TRUE (world.names().isEmpty()) << "the placeholder is no name";
    EXPECT_NE (host.pages->getSavePage(), nullptr);
}

TEST_P (PresetPages, TheReturnKeySaves)
{
    host.presets->showSavePresetPage();
    auto& editor = host.pages->getSavePage()->getNameEditor();
    editor.setText ("Quick");
    auto& save = host.pages->getSavePage()->getSaveButton();
    // The button's description follows the text through the message loop. Waiting for it makes
    // sure the page has taken in "Quick" before Return is pressed.
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([&] { return save.getDescription() == "Toggle this button to save the Quick preset"; }));
    editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    EXPECT_TRUE (testsupport::runMessageLoopUntil ([this] { return host.pages->getSavePage() == nullptr; }));
    EXPECT_EQ (world.names(), juce::StringArray ("Quick"));
}

TEST_P (PresetPages, AFailedSaveIsToldAndKeepsThePage)
{
    // The presets folder cannot be made: a file has its name.
    world.folder.presets().getParentDirectory().createDirectory();
    // A plain file at the folder's path makes creating that folder fail, which gives a write error
    // without depending on file permissions.
    ASSERT_TRUE (world.folder.presets().replaceWithText ("in the way"));

    host.presets->showSavePresetPage();
    auto& page = *host.pages->getSavePage();
    page.getNameEditor().setText ("Live");
    clickButton (page.getSaveButton());

    // One box means that the failure is told straight away: there is no Live preset yet, so no
    // question about replacing it comes first.
    ASSERT_EQ (world.boxes.size(), 1u);
    EXPECT_EQ (world.boxes[0].title, "Preset not saved");
    EXPECT_EQ (world.boxes[0].message, "The preset could not be written.");
    EXPECT_NE (host.pages->getSavePage(), nullptr);
    EXPECT_EQ (host.pages->getLastPresetName(), "");
    EXPECT_EQ (host.closeRequests(), 0);
}

TEST_P (PresetPages, ExportKeepsThePageAndTheLastName)
{
    world.savePreset ("Live");
    host.presets->showLoadPresetPage();
    press (*host.pages->getLoadPage()->getListModel().getRowComponent (0), 2);
    ASSERT_EQ (host.pages->getLastPresetName(), "Live");
    // The load above has already closed the pages once. In the preset-manager window this is 1 and
    // elsewhere 0, so the export is measured against it and not against zero.
    const int closesBefore = host.closeRequests();

    host.presets->showSavePresetPage();
    auto& page = *host.pages->getSavePage();
    // The chosen file name differs from the last preset name on purpose. The exported preset is
    // named "Stage Set" after the file, while the remembered name stays "Live".
    world.dialogueAnswer = world.folder.root.getChildFile ("exports/Stage Set.xml");
    world.dialogueAnswer.getParentDirectory().createDirectory();
    clickButton (page.getExportButton());
    // The file's appearance is the sign that the export has run; the page stays open and so gives
    // no sign of its own.
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return world.dialogueAnswer.existsAsFile(); }));

    ASSERT_EQ (world.dialogues.size(), 1u);
    EXPECT_EQ (world.dialogues[0].title, "Save Settings");
    EXPECT_NE (world.dialogues[0].flags & juce::FileBrowserComponent::warnAboutOverwriting, 0);
    EXPECT_TRUE (world.dialogueAnswer.loadFileAsString().contains ("name=\"Stage Set\""));
    EXPECT_NE (host.pages->getSavePage(), nullptr);
    EXPECT_EQ (host.pages->getLastPresetName(), "Live");
    EXPECT_EQ (host.closeRequests(), closesBefore);
}

TEST_P (PresetPages, EscapeClosesEitherPageWithItsClosingText)
{
    for (auto kind : { FileManagementComponent::loadPage, FileManagementComponent::savePage })
    {
        if (kind == FileManagementComponent::loadPage)
            host.presets->showLoadPresetPage();
        else
            host.presets->showSavePresetPage();
        // Opening announces a text as well; clearing it lets the closing text be compared as the
        // sole entry.
        world.announced.clear();

        EXPECT_TRUE (host.pages->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
        EXPECT_EQ (host.pages->getPageKind(), FileManagementComponent::noPage);
        EXPECT_EQ (world.announced, juce::StringArray (kind == FileManagementComponent::loadPage
                                                            ? FileManagementComponent::loadClosingText()
                                                            : FileManagementComponent::saveClosingText()));
        // With no page open the host leaves keys alone, so they can reach whatever else wants
        // them.
        EXPECT_FALSE (host.pages->keyPressed (juce::KeyPress ('a')));
    }
    // Two pages were closed in this test, hence 2 where expectWindowAfterClose would look for 1.
    EXPECT_EQ (host.closeRequests(), GetParam() == Host::kiv4PresetWindow ? 2 : 0);

    // The name field lets Escape through to the host.
    host.presets->showSavePresetPage();
    // In JUCE a key that a component reports as unused is offered to its parents. If the editor
    // returned true here, Escape would do nothing while the name field has the focus.
    EXPECT_FALSE (host.pages->getSavePage()->getNameEditor().keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
}

TEST_P (PresetPages, TheOverlaysBackButtonCloses)
{
    host.presets->showLoadPresetPage();
    clickButton (host.pages->getOverlay().getBackButton());
    EXPECT_EQ (host.pages->getLoadPage(), nullptr);
    expectWindowAfterClose();
}

TEST_P (PresetPages, LoadingAFileAppliesItsDeviceSettingsAndTheGuiOnlyWithAContent)
{
    world.setGain (0, 33);
    const auto file = world.folder.root.getChildFile ("Borrowed.xml");
    {
        PresetStore store (*world.kiv.device, nullptr, *world.kiv.definition);
        ASSERT_TRUE (store.exportPreset (file, {}));
    }
    // With a "gui" element, as a state file holds one.
    auto xml = juce::parseXML (file);
    ASSERT_NE (xml, nullptr);
    // Gives the file some window state to restore, so that a host with a content to restore can be
    // told from one without.
    xml->createNewChildElement ("gui")->setAttribute ("width", 777);
    ASSERT_TRUE (xml->writeTo (file));
    // Back to 0 dB, so the 33 * 256 = 8448 found in the log must have come from the file.
    world.setGain (0, 0);
    world.kiv.clearLog();

    host.presets->showLoadPresetPage();
    world.dialogueAnswer = file;
    clickButton (host.pages->getLoadPage()->getFileButton());
    ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return host.pages->getLoadPage() == nullptr; }));

    EXPECT_EQ (world.dialogues.at (0).title, "Load Settings");
    EXPECT_TRUE (world.wrote ({ inputUnit, 1, 0, 33 * 256 }));
    EXPECT_TRUE (world.boxes.empty());
    EXPECT_EQ (host.pages->getLastPresetName(), "Borrowed");
    // The mixer content passes itself to the pages as their Serializable and records each restore;
    // exactly one is expected.
    if (host.mixer != nullptr)
        EXPECT_EQ (host.mixer->restored.size(), 1);
}

TEST_P (PresetPages, AnUnloadableFileIsToldAndSendsNothing)
{
    const auto foreign = world.folder.root.getChildFile ("foreign.xml");
    // Names the product that is not under test, so the file is well formed and still belongs to
    // another model.
    const auto* other = GetParam() == Host::kiv8MixerContent ? "kiv 4" : "kiv 8";
    foreign.replaceWithText (juce::String ("<preset company=\"tessmar ltd\" product=\"") + other
                             + "\" schema-version=\"0.1.0\" name=\"Theirs\"><device/></preset>");
    const auto junk = world.folder.root.getChildFile ("junk.xml");
    junk.replaceWithText ("this is not < xml");

    const struct { juce::File file; juce::String message; } cases[] = {
        { foreign, "This file holds no preset for " + world.kiv.definition->getName() + "." },
        { junk, "This file is not a preset file." },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.file.getFileName());
        // Without this the second case would find the first one's box, stop waiting at once and
        // check the wrong message.
        world.boxes.clear();
        world.kiv.clearLog();
        host.presets->showLoadPresetPage();
        world.dialogueAnswer = c.file;
        clickButton (host.pages->getLoadPage()->getFileButton());
        ASSERT_TRUE (testsupport::runMessageLoopUntil ([this] { return ! world.boxes.empty(); }));

        EXPECT_EQ (world.boxes[0].title, "Preset not loaded");
        EXPECT_EQ (world.boxes[0].message, c.message);
        EXPECT_TRUE (world.writes().empty());
        EXPECT_EQ (host.pages->getLastPresetName(), "");
    }
}

TEST_P (PresetPages, TheHostMayGoWhileAMessageIsUp)
{
    // An unplug while a box is up: the window, its content, the pages and the store go.
    const struct { const char* asking; std::function<void (PageWorld&, PageHost&)> act; } cases[] = {
        { "save over an existing name", [] (PageWorld&, PageHost& h)
          {
              // Live already exists here, so the click brings up the question about replacing it.
              // The host is destroyed inside that click.
              h.presets->showSavePresetPage();
              h.pages->getSavePage()->getNameEditor().setText ("Live");
              clickButton (h.pages->getSavePage()->getSaveButton());
          } },
        { "rename to a name in use", [] (PageWorld& w, PageHost& h)
          {
              w.savePreset ("Warm");
              h.presets->showLoadPresetPage();
              // Live is row 0 and Warm row 1, so typing "Warm" here asks for a name that is taken.
              auto& row = *h.pages->getLoadPage()->getListModel().getRowComponent (0);
              press (row, 1);
              press (row, 1);
              row.timerCallback();
              row.getLabel().getCurrentTextEditor()->setText ("Warm", false);
              row.getLabel().hideEditor (false);
          } },
        { "an unloadable file", [] (PageWorld& w, PageHost& h)
          {
              w.dialogueAnswer = w.folder.root.getChildFile ("junk.xml");
              w.dialogueAnswer.replaceWithText ("junk");
              h.presets->showLoadPresetPage();
              clickButton (h.pages->getLoadPage()->getFileButton());
              // The condition captures the world alone, because by the time it becomes true the
              // host has gone.
              testsupport::runMessageLoopUntil ([&w] { return ! w.boxes.empty(); });
          } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.asking);
        PageWorld w (modelOf (GetParam()));
        // Held by pointer so that it can be destroyed in the middle of a call. The world is
        // declared first and outlives it, since it owns the runner that is still answering the
        // box.
        auto h = std::make_unique<PageHost> (GetParam(), *w.kiv.device);
        w.savePreset ("Live");
        const auto file = w.folder.presets().getChildFile ("live.xml");
        const auto before = file.loadFileAsString();
        // Runs inside the box's runner, before the answer is returned. The code that asked
        // therefore resumes after its page and window have been destroyed.
        w.duringBox = [&h] { h.reset(); };

        // The reference passed here dangles once the box has been shown, so an act must not touch
        // the host after the step that raises it.
        c.act (w, *h);

        EXPECT_EQ (w.boxes.size(), 1u);
        EXPECT_EQ (h, nullptr);
        // The box was answered with OK, the default of 1, and the file is still unchanged: an
        // answer that arrives after the host has gone must not be carried out.
        EXPECT_EQ (file.loadFileAsString(), before);
        EXPECT_TRUE (w.names().contains ("Live"));
    }
}

// The last argument names the instances, as in Hosts/PresetPages.TheReturnKeySaves/Kiv4Panel.
// googletest accepts letters, digits and underscores there and needs each name to be unique.
INSTANTIATE_TEST_SUITE_P (Hosts, PresetPages,
                          ::testing::Values (Host::kiv8MixerContent, Host::kiv4Panel, Host::kiv4PresetWindow),
                          [] (const auto& info) { return nameOf (info.param); });

//==============================================================================
TEST (PresetPageParts, FadeInOneAfterAnotherEachTimeThePageShows)
{
    // One home is enough here: the test looks at the save page's own parts and not at what lies
    // around it.
    PageWorld world ("kiv4");
    PageHost host (Host::kiv4PresetWindow, *world.kiv.device);
    host.presets->showSavePresetPage();
    auto& page = *host.pages->getSavePage();

    EXPECT_NE (page.getLogo(), nullptr) << "the product's logo";
    EXPECT_EQ (page.getFirstHeading().getText(), "SAVE MIXER");
    EXPECT_EQ (page.getFirstHeading().getName(), "SAVE Preset Heading1 Label");
    EXPECT_EQ (page.getNameEditor().getWidth(), 300);
    EXPECT_EQ (page.getExportButton().getWidth(), 280);
    EXPECT_TRUE (page.isAnimating());
    // A small bound and not exactly 0, as this part's turn in the fade has not come yet but its
    // alpha is a float under animation.
    EXPECT_LT (page.getExportButton().getAlpha(), 0.01f) << "the file button starts 750 ms later";

    // Jumps to the end state, so the test does not wait for the staggered fades.
    page.finishAnimation();
    for (juce::Component* part : { (juce::Component*) &page.getFirstHeading(), (juce::Component*) &page.getNameEditor(),
                                   (juce::Component*) &page.getSaveButton(), (juce::Component*) &page.getExportButton() })
        EXPECT_EQ (part->getAlpha(), 1.0f) << part->getName();

    page.setVisible (false);
    // Going back to 0 when hidden lets the next showing fade in from nothing instead of flashing
    // the finished page first.
    EXPECT_EQ (page.getSaveButton().getAlpha(), 0.0f) << "hidden at once";
}

TEST (PresetMessages, TheProgramsBoxAsksWithTheWarningIcon)
{
    testsupport::ScopedOnDesktop::prepareDisplay();
    // A null runner puts no test answer in place, so the call below brings up the program's real
    // modal box.
    const PresetMessageBox::ScopedRunner programBox (nullptr);
    juce::String title;
    bool cancelShown = false, icon = false;

    // Answers the box once it is up; gives up (cancelling every modal box) after a while.
    int looks = 0;
    // The lambda schedules itself again by name and holds the locals by reference. They stay valid
    // because run does not return until the box has been answered or cancelled.
    std::function<void()> answer = [&]
    {
        auto* dialog = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
        if (dialog == nullptr)
        {
            // Up to 500 looks about 10 ms apart give the box some five seconds. After that the
            // modal boxes are cancelled, so a box that is not recognised fails the test instead of
            // hanging it.
            if (++looks < 500)
                juce::Timer::callAfterDelay (10, answer);
            else
                juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
            return;
        }
        title = dialog->getName();
        if (auto* body = dynamic_cast<ModernGenericDialogueComponent*> (dialog->getContentComponent()))
        {
            // Read while the box is up, as its components may be gone once the modal state ends.
            cancelShown = body->getCancelButton().isVisible();
            icon = body->getIcon() != nullptr;
        }
        // 1 is the result that run reports as true.
        dialog->exitModalState (1);
    };
    // Posted before run is called, because run blocks; the message is delivered by the loop that
    // the modal box keeps going.
    juce::MessageManager::callAsync (answer);

    EXPECT_TRUE (PresetMessageBox::run ("Preset already exists", "Click OK to replace", true, nullptr));
    EXPECT_EQ (title, "Preset already exists");
    EXPECT_TRUE (cancelShown);
    EXPECT_TRUE (icon);
}

TEST (Kiv4PanelWindow, KeepsItsWindowSquareWithinTheLimits)
{
    PageWorld world ("kiv4");
    PageHost host (Host::kiv4Panel, *world.kiv.device);
    ASSERT_NE (host.panel, nullptr);

    auto* constrainer = host.window->getConstrainer();
    // Compares addresses: the window must use the panel's own constrainer, not one with equal
    // limits, so that the ratio and widths below are those the panel sets.
    ASSERT_EQ (constrainer, &host.panel->getConstrainer());
    EXPECT_NEAR (constrainer->getFixedAspectRatio(), 1.0, 0.01) << "no native frame under a bare X server";
    EXPECT_EQ (constrainer->getMinimumWidth(), 400);
    EXPECT_EQ (constrainer->getMaximumWidth(), 980);
    // The starting width has to lie within the limits of 400 and 980 checked above.
    EXPECT_EQ (host.panel->getWidth(), 653);
}
