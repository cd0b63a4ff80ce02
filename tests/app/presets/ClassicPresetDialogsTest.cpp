// The classic preset dialogs on real modal windows over the real preset store in a temporary
// application-data folder and a simulated KIV 8: loading by OK and by double click, deleting
// several presets, renaming in the list with a clash, saving with the name checks and the
// replace question, exporting through the file-chooser seam, and failed writes shown.

#include "app/presets/LoadPresetDialogueComponent.h"
#include "app/presets/ManagePresetsDialogueWindow.h"
#include "app/presets/PresetListModel.h"
#include "app/presets/PresetStore.h"
#include "app/presets/SavePresetDialogue.h"
#include "models/InputChannelModel.h"
#include "models/MixerModel.h"
#include "tests/app/presets/PresetFolder.h"
#include "tests/products/ConnectedProduct.h"
#include "tests/support/MessageLoop.h"
#include "ui/panels/Serializable.h"

#include <gtest/gtest.h>

using presettests::PresetFolder;
using producttests::ConnectedProduct;

namespace
{
// Searches depth first and tests a component before its children, so the root itself can match.
// When several components share a name, the first one in child order wins; nullptr means that no
// component in the tree has it.
juce::Component* findByName (juce::Component& root, const juce::String& name)
{
    if (root.getName() == name)
        return &root;
    for (auto* child : root.getChildren())
        if (auto* found = findByName (*child, name))
            return found;
    return nullptr;
}

// Turns a missing component into an exception that carries its name, so callers can use the
// reference without a check. The cast is applied to the first match alone: a component with the
// right name but another type is reported the same way, and the search does not go on behind it.
template <class T>
T& find (juce::Component& root, const juce::String& name)
{
    auto* found = dynamic_cast<T*> (findByName (root, name));
    if (found == nullptr)
        throw std::runtime_error (("no " + name).toStdString());
    return *found;
}

/** Plays one step on each modal window that comes to the top, in order (a window that comes
    back to the top after a box counts again). A window still open after the last step is
    closed after two seconds, and the script says so. */
class ModalScript : private juce::Timer
{
public:
    using Step = std::function<void (juce::Component& top)>;

    // The script has to exist before runModal is called, because that call blocks and the 5 ms
    // ticks are delivered by the message loop it runs.
    explicit ModalScript (std::vector<Step> stepsToPlay) : steps (std::move (stepsToPlay)) { startTimer (5); }
    ~ModalScript() override { stopTimer(); }

    // False in two situations: the dialog closed before every step had its turn, or it was still
    // open after the last step and had to be closed by force. Tests check this to prove that the
    // dialog closed through the expected action.
    bool finished() const noexcept { return next == steps.size() && ! forcedClose; }
    size_t played() const noexcept { return next; }

private:
    // Polls for the topmost modal window and plays the next step when it differs from the one seen
    // at the last step. For a dialog, then a box, then the dialog again, that makes three steps.
    // Ticks without a modal window, or with the same one still on top, play nothing.
    void timerCallback() override
    {
        auto* top = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        if (top == nullptr || top == lastTop.getComponent())
        {
            // Idle ticks count only once all steps are played: more than 400 ticks of 5 ms make
            // the two seconds. Without this exit, a dialog that ignored its last click would keep
            // runModal blocked and hang the test program.
            if (top != nullptr && next == steps.size() && ++idle > 400)
            {
                forcedClose = true;
                top->exitModalState (-9);
            }
            return;
        }

        // The window is remembered and the index advanced before the step runs, so a tick that
        // arrived while the step was still running would not play it again.
        lastTop = top;
        idle = 0;
        if (next < steps.size())
            steps[next++](*top);
    }

    std::vector<Step> steps;
    size_t next = 0;
    int idle = 0;
    bool forcedClose = false;
    // A SafePointer becomes null when its component is deleted. A new window that happens to be
    // allocated at the address of a closed one is therefore still recognised as new.
    juce::Component::SafePointer<juce::Component> lastTop;
};

/** A message box's title and text, then a click on its button. */
struct BoxSeen
{
    juce::String title, message;
};

// The returned step keeps a reference to seen and the bare pointer to buttonName, so both must
// outlive the script; the tests use locals declared before the run and string literals. The texts
// are copied before the click, since the click makes the box go away.
ModalScript::Step answerBox (BoxSeen& seen, const char* buttonName)
{
    return [&seen, buttonName] (juce::Component& top)
    {
        seen.title = find<juce::Label> (top, "Title Label").getText();
        seen.message = find<juce::Label> (top, "Body Label").getText();
        find<juce::Button> (top, buttonName).triggerClick();
    };
}

// Saves and restores nothing, so what a preset changes in these tests is visible in the device's
// model alone.
struct GuiContent : Serializable
{
    void saveState (juce::XmlElement&) override {}
    void restoreState (const juce::XmlElement&) override {}
};

struct Kiv8
{
    Kiv8() { ProductFactories::registerAll(); }

    InputChannelModel& input (int i) const { return *connected.device->getMixerModel()->getInputChannel (i); }
    const ProductDefinition& product() const { return *connected.definition; }
    // Asks the store anew at each call, so the result shows what is in the folder and not what a
    // dialog's list currently displays.
    juce::StringArray names() const { return PresetStore::getPresetNames (product()); }

    /** Saves the current settings with input 1's gain on mix 0 at the value. */
    void savePreset (const juce::String& name, double gain)
    {
        // The gain is changed on the live device and stays changed after the save. Tests therefore
        // set another value afterwards, mostly -30, so that a later load can be told from the gain
        // the save left behind.
        input (1).setNodeGain (0, gain);
        PresetStore store (*connected.device, &content, product());
        // A failed assertion leaves just this function; the calling test carries on with the
        // failure recorded.
        ASSERT_TRUE (store.savePreset (name));
    }

    // Must stay the first member: members are built in this order, so the environment already
    // points to the temporary folder when the product is connected. Destruction runs backwards, so
    // the folder is removed after the product is gone.
    PresetFolder folder;
    ConnectedProduct connected { "kiv8" };
    GuiContent content;
};

// Runs the manage dialog to its end while the script plays the user. The script is declared after
// the dialog, so its timer is already stopped when the dialog is destroyed. The result was 0 for
// OK and for a loading double click alike, so tests look at the gain to see whether something was
// loaded.
int runManage (Kiv8& kiv, std::vector<ModalScript::Step> steps, bool& scriptFinished)
{
    ManagePresetsDialogueWindow dialogue (*kiv.connected.device, &kiv.content, kiv.product());
    ModalScript script (std::move (steps));
    const int result = dialogue.runModal (nullptr);
    scriptFinished = script.finished();
    return result;
}

// Works like runManage for the save dialog, but here the result tells the outcomes apart: the
// tests expect 1 after a save or an export and 0 after Cancel.
int runSave (Kiv8& kiv, std::vector<ModalScript::Step> steps, bool& scriptFinished)
{
    SavePresetDialogue dialogue (*kiv.connected.device, &kiv.content, kiv.product());
    ModalScript script (std::move (steps));
    const int result = dialogue.runModal (nullptr);
    scriptFinished = script.finished();
    return result;
}

// Throws when the window on top is not the manage dialog, for example when an unexpected message
// box has opened. A step played on the wrong window thus fails instead of clicking something else.
LoadPresetDialogueComponent& manageBody (juce::Component& top)
{
    return find<LoadPresetDialogueComponent> (top, "Load Preset Dialogue Component");
}

SavePresetDialogueComponent& saveBody (juce::Component& top)
{
    return find<SavePresetDialogueComponent> (top, "Save Preset Dialogue Component");
}

/** The label of a row, as the list shows it. */
juce::Label& rowLabel (LoadPresetDialogueComponent& body, int row)
{
    // The list has row components just for the rows it shows, so a row scrolled out of view gives
    // null as well as one that does not exist. The list may also reuse a label for another row
    // after an update, so fetch it again after a change rather than keeping the reference.
    auto* label = dynamic_cast<juce::Label*> (body.getPresetList().getComponentForRowNumber (row));
    if (label == nullptr)
        throw std::runtime_error ("no label for row " + std::to_string (row));
    return *label;
}

/** A mouse release on the row's label after the given number of clicks. */
void releaseOn (LoadPresetDialogueComponent& body, int row, int clicks, juce::ModifierKeys mods = {})
{
    auto& label = rowLabel (body, row);
    const juce::Point<float> centre (label.getWidth() / 2.0f, label.getHeight() / 2.0f);
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent e (juce::Desktop::getInstance().getMainMouseSource(), centre, mods,
                              juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                              juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                              juce::MouseInputSource::defaultTiltY, &label, &label, now, centre, now, clicks, false);
    // Hands the event straight to the list model, without a real pointer or a preceding
    // mouse-down. The press and the release share position and time and the drag flag is false, so
    // the event reads as a plain click. The click count and modifiers are what the caller wants to
    // test.
    body.getListModel().componentMouseUp (e);
}

void typeName (juce::Component& top, const juce::String& name)
{
    auto& editor = saveBody (top).getNameEditor();
    // The second argument sends the change notification, so listeners of the editor hear of the
    // text as they would when a user types it.
    editor.setText (name, true);
}
} // namespace

// OK closes the dialog with the same result for no, one or two selected rows, but just the single
// selection may touch the device. With row 1 chosen the gain goes from -30 to the -12 stored in
// "B"; in the other cases it stays at -30.
TEST (ClassicPresetDialogs, OkLoadsOnlyWithExactlyOneRowSelected)
{
    struct Case
    {
        std::vector<int> rows;
        double expectedGain;
    } cases[] = {
        { {}, -30.0 },
        { { 1 }, -12.0 },     // "B"
        { { 0, 2 }, -30.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.rows.size());
        Kiv8 kiv;
        kiv.savePreset ("A", -6.0);
        kiv.savePreset ("B", -12.0);
        kiv.savePreset ("C", -18.0);
        // The last save left the gain at -18. Moving it to -30, which none of the presets holds,
        // makes a load of any of them visible.
        kiv.input (1).setNodeGain (0, -30.0);
        // Drops the traffic caused by the saves and the gain changes, so that the writes counted
        // at the end belong to the dialog.
        kiv.connected.clearLog();

        bool finished = false;
        const int result = runManage (kiv, { [&] (juce::Component& top) {
                                          auto& body = manageBody (top);
                                          ASSERT_EQ (body.getListModel().getNumRows(), 3);
                                          // The last argument keeps rows that are already
                                          // selected, so { 0, 2 } ends up as a selection of two
                                          // rows.
                                          for (int row : c.rows)
                                              body.getPresetList().selectRow (row, false, false);
                                          body.getOkButton().triggerClick();
                                      } },
                                      finished);
        EXPECT_TRUE (finished) << "OK closes the dialog";
        EXPECT_EQ (result, 0);
        kiv.connected.settle();
        EXPECT_EQ (kiv.input (1).getNodeGain (0), c.expectedGain);
        // Checked besides the gain: an unchanged value alone would not show that nothing was sent
        // to the device.
        EXPECT_EQ (modeltests::writes (kiv.connected).empty(), c.rows.size() != 1);
    }
}

TEST (ClassicPresetDialogs, DeleteRemovesExactlyTheSelectedPresets)
{
    Kiv8 kiv;
    for (auto name : { "A", "B", "C" })
        kiv.savePreset (name, -6.0);

    bool finished = false;
    runManage (kiv, { [&] (juce::Component& top) {
                   auto& body = manageBody (top);
                   // This call clears any earlier selection and the next one adds to it, leaving
                   // "A" and "C" selected and "B" between them untouched.
                   body.getPresetList().selectRow (0, false, true);
                   body.getPresetList().selectRow (2, false, false);
                   body.getDeleteButton().triggerClick();
                   // triggerClick posts its click instead of running it at once. The callback is
                   // queued behind that click, so it sees the list after the deletion. The body
                   // may be captured by reference because the dialog stays open until the Cancel
                   // click in here.
                   juce::MessageManager::callAsync ([&body] {
                       EXPECT_EQ (body.getListModel().getNumRows(), 1);
                       EXPECT_EQ (body.getPresetList().getNumSelectedRows(), 0);
                       body.getCancelButton().triggerClick();
                   });
               } },
               finished);
    EXPECT_TRUE (finished);
    EXPECT_EQ (kiv.names(), juce::StringArray ("B"));
}

TEST (ClassicPresetDialogs, DeleteOkAndRenameActOnTheNamesShownWhenTheFolderChanged)
{
    // "A" and "C" shown, "C" selected; then "B" appears in the folder (another window, a
    // file manager), which puts it on C's row in the folder's order.
    enum Action { deleteRow, okRow, renameRow };
    // Each expected value differs from what acting on the folder's second entry, "B", would give.
    // Deleting "B" would leave A and C, loading it would set -12, and renaming it would leave A, C
    // and Z.
    const struct
    {
        const char* name;
        Action action;
        juce::StringArray namesAfter;
        double gainAfter;
    } cases[] = {
        { "Delete", deleteRow, { "A", "B" }, -30.0 },
        { "OK", okRow, { "A", "B", "C" }, -18.0 },
        { "Rename", renameRow, { "A", "B", "Z" }, -30.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Kiv8 kiv;
        kiv.savePreset ("A", -6.0);
        kiv.savePreset ("C", -18.0);
        kiv.input (1).setNodeGain (0, -30.0);

        bool finished = false;
        runManage (kiv, { [&] (juce::Component& top) {
                       auto& body = manageBody (top);
                       ASSERT_EQ (body.getListModel().getNumRows(), 2);
                       body.getPresetList().selectRow (1);
                       // Saved behind the dialog's back, without updating its list: row 1 still
                       // shows "C" while the folder's second name is now "B". The save also moves
                       // the gain to -12, hence the reset to -30 on the next line.
                       kiv.savePreset ("B", -12.0);
                       kiv.input (1).setNodeGain (0, -30.0);

                       if (c.action == deleteRow)
                       {
                           body.getDeleteButton().triggerClick();
                           // Cancel is posted after the delete click, so the deletion is handled
                           // while the dialog is still open.
                           juce::MessageManager::callAsync ([&body] { body.getCancelButton().triggerClick(); });
                       }
                       else if (c.action == okRow)
                       {
                           body.getOkButton().triggerClick();
                       }
                       else
                       {
                           // The row is already selected, so one plain click opens its name for
                           // editing instead of selecting it.
                           releaseOn (body, 1, 1);
                           auto& label = rowLabel (body, 1);
                           ASSERT_TRUE (label.isBeingEdited());
                           label.getCurrentTextEditor()->setText ("Z", false);
                           // Passing false keeps the typed text, which commits the new name as
                           // Return would; true would discard it.
                           label.hideEditor (false);
                           body.getCancelButton().triggerClick();
                       }
                   } },
                   finished);
        EXPECT_TRUE (finished);
        EXPECT_EQ (kiv.names(), c.namesAfter);
        kiv.connected.settle();
        EXPECT_EQ (kiv.input (1).getNodeGain (0), c.gainAfter);
    }
}

TEST (ClassicPresetDialogs, AFileThatLoadsNothingAndAFailedDeleteAreShownAndTheDialogStaysOpen)
{
    Kiv8 kiv;
    kiv.input (1).setNodeGain (0, -30.0);
    const auto rackFile = kiv.folder.root.getChildFile ("rack.xml");
    ASSERT_TRUE (rackFile.replaceWithText ("<preset company=\"tessmar ltd\" product=\"kiv 16\" name=\"Rack\"><device/></preset>"));
    const auto brokenFile = kiv.folder.root.getChildFile ("broken.xml");
    ASSERT_TRUE (brokenFile.replaceWithText ("not a preset"));

    // A file shared with another model whose name leaves no room for the writer's temporary
    // name: taking this model's preset out of it cannot be written.
    ASSERT_TRUE (kiv.folder.presets().createDirectory());
    // The name comes to 247 + 4 = 251 characters. That fits the usual Linux limit of 255 bytes, so
    // the file itself can be created, but a temporary name made from it has just four more bytes
    // to use.
    const auto shared = kiv.folder.presets().getChildFile (juce::String::repeatedString ("s", 247) + ".xml");
    {
        // Written directly through a stream, since replaceWithText goes through a temporary file
        // of its own and would meet the same name limit. The block closes the stream, so the
        // content is on disk before the names are read.
        juce::FileOutputStream out (shared);
        ASSERT_TRUE (out.openedOk());
        out << "<presets><preset company=\"tessmar ltd\" product=\"kiv 8\" name=\"Shared\"><device/></preset>"
               "<preset company=\"tessmar ltd\" product=\"kiv 16\" name=\"Rack\"><device/></preset></presets>";
    }
    ASSERT_EQ (kiv.names(), juce::StringArray ("Shared"));

    // Handed out in this order, one per Browse click. The script may not browse more often than
    // there are answers, because front() on an empty vector is undefined.
    std::vector<juce::File> answers { rackFile, brokenFile };
    PresetFileChooser::ScopedAnswerer answerer ([&] (const PresetFileChooser::Request&, auto reply) {
        const auto file = answers.front();
        answers.erase (answers.begin());
        reply (file);
    });

    BoxSeen otherModel, unreadable, notDeleted;
    bool finished = false;
    const auto browse = [] (juce::Component& top) { manageBody (top).getBrowseButton().triggerClick(); };
    // Seven steps alternate between the dialog and its boxes. Each box that closes brings the
    // dialog back to the top, which the script takes as the cue for the next step; had the dialog
    // closed after an error, the remaining steps would stay unplayed.
    runManage (kiv, {
                   browse,
                   answerBox (otherModel, "Ok Button"),
                   browse,
                   answerBox (unreadable, "Ok Button"),
                   [] (juce::Component& top) {
                       manageBody (top).getPresetList().selectRow (0);
                       manageBody (top).getDeleteButton().triggerClick();
                   },
                   answerBox (notDeleted, "Ok Button"),
                   [] (juce::Component& top) { manageBody (top).getCancelButton().triggerClick(); },
               },
               finished);
    EXPECT_TRUE (finished) << "the dialog stayed open after each box";
    EXPECT_EQ (otherModel.title, "Warning // Preset not loaded");
    EXPECT_EQ (otherModel.message, "This file holds no preset for KIV 8.");
    EXPECT_EQ (unreadable.title, "Warning // Preset not loaded");
    EXPECT_EQ (unreadable.message, "This file is not a preset file.");
    EXPECT_EQ (notDeleted.title, "Warning // Preset not deleted");
    EXPECT_EQ (notDeleted.message, "The preset file could not be changed.");
    // The preset is still listed, so the failed deletion did not damage the shared file.
    EXPECT_EQ (kiv.names(), juce::StringArray ("Shared"));
    kiv.connected.settle();
    EXPECT_EQ (kiv.input (1).getNodeGain (0), -30.0);
}

// One dialog session in which each click depends on the selection left by the one before, so the
// steps cannot be reordered. It covers plain, Shift and Ctrl clicks, a refused and an accepted
// rename, and finally a double click that loads.
TEST (ClassicPresetDialogs, ClicksSelectRenameAndADoubleClickLoads)
{
    Kiv8 kiv;
    kiv.savePreset ("A", -6.0);
    kiv.savePreset ("B", -12.0);
    kiv.input (1).setNodeGain (0, -30.0);

    bool finished = false;
    const int result = runManage (kiv, { [&] (juce::Component& top) {
                                      auto& body = manageBody (top);
                                      auto& list = body.getPresetList();

                                      releaseOn (body, 0, 1);
                                      EXPECT_TRUE (list.isRowSelected (0));
                                      EXPECT_FALSE (rowLabel (body, 0).isBeingEdited());
                                      releaseOn (body, 1, 1, juce::ModifierKeys::shiftModifier);
                                      EXPECT_EQ (list.getNumSelectedRows(), 2) << "Shift extends the selection";
                                      releaseOn (body, 1, 1, juce::ModifierKeys::ctrlModifier);
                                      EXPECT_FALSE (list.isRowSelected (1)) << "Ctrl takes one out";
                                      EXPECT_TRUE (list.isRowSelected (0));

                                      // A click on the selected row opens its name; a taken name is refused.
                                      releaseOn (body, 0, 1);
                                      auto& label = rowLabel (body, 0);
                                      ASSERT_TRUE (label.isBeingEdited());
                                      label.getCurrentTextEditor()->setText ("B", false);
                                      label.hideEditor (false);
                                      EXPECT_EQ (rowLabel (body, 0).getText(), "A");
                                      EXPECT_EQ (kiv.names(), juce::StringArray ({ "A", "B" }));
                                      // The refused rename leaves the row unselected. That is why
                                      // the next attempt needs two clicks: the first selects the
                                      // row, the second opens the editor.
                                      EXPECT_FALSE (list.isRowSelected (0));

                                      // A free name renames the preset.
                                      releaseOn (body, 0, 1);
                                      releaseOn (body, 0, 1);
                                      ASSERT_TRUE (rowLabel (body, 0).isBeingEdited());
                                      rowLabel (body, 0).getCurrentTextEditor()->setText ("Z", false);
                                      rowLabel (body, 0).hideEditor (false);
                                      // The new name also moves the preset: "Z" sorts behind "B",
                                      // so row 0 is now "B" and row 1 is "Z". The double click
                                      // below on row 0 therefore has to load -12 and not -6.
                                      EXPECT_EQ (kiv.names(), juce::StringArray ({ "B", "Z" }));
                                      EXPECT_EQ (rowLabel (body, 1).getText(), "Z");

                                      // A double click loads "B" and closes.
                                      kiv.connected.clearLog();
                                      // A real double click arrives as two releases, with click
                                      // counts 1 and 2, and both are played here.
                                      releaseOn (body, 0, 1);
                                      releaseOn (body, 0, 2);
                                  } },
                                  finished);
    EXPECT_TRUE (finished);
    EXPECT_EQ (result, 0);
    kiv.connected.settle();
    EXPECT_EQ (kiv.input (1).getNodeGain (0), -12.0);
    EXPECT_FALSE (modeltests::writes (kiv.connected).empty());
}

TEST (ClassicPresetDialogs, BrowseLoadsTheChosenFile)
{
    Kiv8 kiv;
    kiv.savePreset ("Elsewhere", -9.0);
    const auto file = kiv.folder.presets().getChildFile ("elsewhere.xml");
    ASSERT_TRUE (file.existsAsFile());
    kiv.input (1).setNodeGain (0, -30.0);

    std::vector<PresetFileChooser::Request> asked;
    // Records each request and replies at once from within the call, so no file chooser appears.
    // The answerer has to stay alive for the whole dialog run.
    PresetFileChooser::ScopedAnswerer answerer ([&] (const PresetFileChooser::Request& r, auto reply) {
        asked.push_back (r);
        reply (file);
    });

    bool finished = false;
    // A single step suffices because a successful load closes the dialog by itself; otherwise the
    // script would force it shut and finished would be false.
    runManage (kiv, { [&] (juce::Component& top) { manageBody (top).getBrowseButton().triggerClick(); } }, finished);
    EXPECT_TRUE (finished);
    ASSERT_EQ (asked.size(), 1u);
    EXPECT_EQ (asked[0].title, "Load Settings");
    kiv.connected.settle();
    EXPECT_EQ (kiv.input (1).getNodeGain (0), -9.0);
}

// The untouched placeholder "Name" counts as no name at all, while "name" is saved. The comparison
// is thus case-sensitive, and making it ignore case would break the second half.
TEST (ClassicPresetDialogs, SaveRefusesNameButAcceptsLowerCaseName)
{
    Kiv8 kiv;
    BoxSeen refused;
    bool finished = false;

    const int result = runSave (kiv, {
                                         [] (juce::Component& top) {
                                             auto& body = saveBody (top);
                                             EXPECT_EQ (body.getPresetName(), "Name") << "the placeholder";
                                             body.getSaveButton().triggerClick();
                                         },
                                         answerBox (refused, "Ok Button"),
                                         [] (juce::Component& top) {
                                             typeName (top, "name");
                                             // Return in the name field clicks Save.
                                             saveBody (top).getNameEditor().keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
                                         },
                                     },
                                finished);
    EXPECT_TRUE (finished);
    EXPECT_EQ (result, 1);
    EXPECT_EQ (refused.title, "Warning // Invalid name");
    EXPECT_EQ (refused.message, "Please specify a preset name");
    EXPECT_EQ (kiv.names(), juce::StringArray ("name"));
}

// The file holds -6 while the device stands at -24. Cancelling the question must leave the file's
// text unchanged and the dialog open; confirming it the second time must store -24.
TEST (ClassicPresetDialogs, AClashAsksBeforeReplacing)
{
    Kiv8 kiv;
    kiv.savePreset ("Live", -6.0);
    kiv.input (1).setNodeGain (0, -24.0);
    const auto file = kiv.folder.presets().getChildFile ("live.xml");
    const auto before = file.loadFileAsString();

    BoxSeen asked, askedAgain;
    bool finished = false;
    const int result = runSave (kiv, {
                                         [] (juce::Component& top) {
                                             typeName (top, "Live");
                                             saveBody (top).getSaveButton().triggerClick();
                                         },
                                         answerBox (asked, "Cancel Button"),
                                         [&] (juce::Component& top) {
                                             EXPECT_EQ (saveBody (top).getPresetName(), "Live") << "the typed name stays";
                                             EXPECT_EQ (file.loadFileAsString(), before) << "nothing written";
                                             saveBody (top).getSaveButton().triggerClick();
                                         },
                                         answerBox (askedAgain, "Ok Button"),
                                     },
                                finished);
    EXPECT_TRUE (finished);
    EXPECT_EQ (result, 1);
    EXPECT_EQ (asked.title, "Warning // Preset file already exists");
    EXPECT_EQ (asked.message, "Preset already exists.\nDo you want to replace?");
    EXPECT_EQ (kiv.names(), juce::StringArray ("Live"));

    // The gain is moved to 0 first, so the -24 found after loading can come from nowhere but the
    // replaced file; the old preset would give -6.
    kiv.input (1).setNodeGain (0, 0.0);
    PresetStore (*kiv.connected.device, nullptr, kiv.product()).loadPreset ("Live");
    kiv.connected.settle();
    EXPECT_EQ (kiv.input (1).getNodeGain (0), -24.0) << "replaced";
}

TEST (ClassicPresetDialogs, ExportWritesTheChosenFile)
{
    Kiv8 kiv;
    kiv.input (1).setNodeGain (0, -15.0);
    const auto target = kiv.folder.root.getChildFile ("Live Set.xml");

    std::vector<PresetFileChooser::Request> asked;
    PresetFileChooser::ScopedAnswerer answerer ([&] (const PresetFileChooser::Request& r, auto reply) {
        asked.push_back (r);
        reply (target);
    });

    bool finished = false;
    const int result = runSave (kiv, { [] (juce::Component& top) { saveBody (top).getBrowseButton().triggerClick(); } }, finished);
    EXPECT_TRUE (finished);
    EXPECT_EQ (result, 1);
    ASSERT_EQ (asked.size(), 1u);
    EXPECT_EQ (asked[0].title, "Save Settings");
    // The question about an existing file is left to the chooser on this path, so the dialog has
    // to request it through this flag. The test checks the request, not the question itself.
    EXPECT_NE (asked[0].flags & juce::FileBrowserComponent::warnAboutOverwriting, 0);
    ASSERT_TRUE (target.existsAsFile());
    EXPECT_NE (PresetStore::loadDeviceSettings (target, kiv.product()), nullptr);
    // The exported preset takes its name from the chosen file without the extension: "Live
    // Set.xml" becomes "Live Set".
    EXPECT_TRUE (target.loadFileAsString().contains ("name=\"Live Set\""));
}

TEST (ClassicPresetDialogs, AFailedWriteIsShownAndTheDialogStaysOpen)
{
    Kiv8 kiv;
    // A plain file where the presets folder belongs: nothing can be written below it.
    kiv.folder.presets().getParentDirectory().createDirectory();
    ASSERT_TRUE (kiv.folder.presets().replaceWithText ("not a folder"));
    // A path below a plain file cannot be created, so the export fails for the same reason as the
    // save into the presets folder.
    const auto unwritable = kiv.folder.presets().getChildFile ("export.xml");

    PresetFileChooser::ScopedAnswerer answerer ([&] (const PresetFileChooser::Request&, auto reply) { reply (unwritable); });

    BoxSeen saveFailed, exportFailed;
    bool finished = false;
    const int result = runSave (kiv, {
                                         [] (juce::Component& top) {
                                             typeName (top, "Gig");
                                             saveBody (top).getSaveButton().triggerClick();
                                         },
                                         answerBox (saveFailed, "Ok Button"),
                                         [] (juce::Component& top) { saveBody (top).getBrowseButton().triggerClick(); },
                                         answerBox (exportFailed, "Ok Button"),
                                         [] (juce::Component& top) {
                                             // The typed name survives both failures, so a user
                                             // could try again without entering it anew.
                                             EXPECT_EQ (saveBody (top).getPresetName(), "Gig");
                                             saveBody (top).getCancelButton().triggerClick();
                                         },
                                     },
                                finished);
    EXPECT_TRUE (finished);
    EXPECT_EQ (result, 0);
    for (const auto* seen : { &saveFailed, &exportFailed })
    {
        EXPECT_EQ (seen->title, "Warning // Preset not saved");
        EXPECT_EQ (seen->message, "The preset could not be written.");
    }
    EXPECT_FALSE (unwritable.exists());
}

// Draws both bodies into images without opening a window. The fixed bounds matter because the
// controls have to lie on the fields painted in the background picture.
TEST (ClassicPresetDialogs, BodiesDrawTheirBackgroundAndTheSelectedRow)
{
    Kiv8 kiv;
    for (auto name : { "A", "B", "C" })
        kiv.savePreset (name, -6.0);

    LoadPresetDialogueComponent manage (kiv.product());
    EXPECT_EQ (manage.getBounds(), juce::Rectangle<int> (0, 0, 400, 600));
    EXPECT_EQ (manage.getPresetList().getBounds(), juce::Rectangle<int> (50, 152, 300, 328));
    EXPECT_EQ (manage.getOkButton().getBounds(), juce::Rectangle<int> (237, 516, 120, 60));
    EXPECT_EQ (manage.getDeleteButton().getBounds(), juce::Rectangle<int> (180, 528, 40, 40));
    // The list must learn its number of rows first; selecting a row beyond the count it knows has
    // no effect.
    manage.getPresetList().updateContent();
    manage.getPresetList().selectRow (1);

    const auto picture = manage.createComponentSnapshot (manage.getLocalBounds());
    const int rowHeight = manage.getPresetList().getRowHeight();
    // 152 is the top of the list, and adding half a row height hits the middle of a row. With a
    // row height of 20, for example, row 1 is sampled at 152 + 20 + 10 = 182 and row 2 at 202. The
    // x of 340 lies near the list's right edge at 350, clear of the short names.
    const int selectedY = 152 + rowHeight + rowHeight / 2, otherY = 152 + 2 * rowHeight + rowHeight / 2;
    EXPECT_EQ (picture.getPixelAt (340, selectedY).getARGB(), PresetListModel::selectedColour) << "the selected row";
    EXPECT_NE (picture.getPixelAt (340, otherY).getARGB(), PresetListModel::selectedColour) << "an unselected row";
    EXPECT_NE (picture.getPixelAt (200, 20), juce::Colour (juce::Colours::white)) << "the background picture";

    SavePresetDialogueComponent save;
    EXPECT_EQ (save.getBounds(), juce::Rectangle<int> (0, 0, 400, 300));
    EXPECT_EQ (save.getNameEditor().getBounds(), juce::Rectangle<int> (56, 153, 288, 24));
    EXPECT_EQ (save.getSaveButton().getBounds(), juce::Rectangle<int> (237, 216, 120, 60));
    const auto savePicture = save.createComponentSnapshot (save.getLocalBounds());
    // The editor is see-through: past its text the picture's field shows as if it were not there.
    save.getNameEditor().setVisible (false);
    // The point (340, 165) lies inside the editor, which spans x 56 to 344 and y 153 to 177, but
    // to the right of its text. Equal pixels with and without the editor mean that it paints no
    // background of its own there.
    const auto withoutEditor = save.createComponentSnapshot (save.getLocalBounds());
    EXPECT_EQ (savePicture.getPixelAt (340, 165), withoutEditor.getPixelAt (340, 165));
    EXPECT_NE (savePicture.getPixelAt (340, 165), juce::Colour (juce::Colours::white));
}
