// The preset store on simulated interfaces: save, list, rename, load and delete with the
// controls round-tripping, names that are not file names, clashes between names and
// products, the state file's products and its unreadable form, and bad preset files.

#include "app/presets/PresetDocument.h"
#include "app/presets/PresetStore.h"
#include "models/InputChannelModel.h"
#include "models/MixerModel.h"
#include "products/Kiv8ProductDefinition.h"
#include "tests/app/presets/PresetFolder.h"
#include "tests/products/ConnectedProduct.h"
#include "platform/StrictUtf8.h"
#include "tests/support/BlockingFifo.h"
#include "tests/support/RepeatedText.h"
#include "ui/panels/Serializable.h"

#include <gtest/gtest.h>

#include <filesystem>

using presettests::PresetFolder;
using producttests::ConnectedProduct;
using testsupport::repeated;

namespace
{
// Couples a connected product with a preset store for it. The store's constructor takes the device
// and definition that connected holds, so connected is declared first: members are built in order
// of declaration and destroyed in reverse, and the store must not outlive the product it points
// into.
struct Store
{
    explicit Store (const std::string& model, Serializable* content = nullptr)
        : connected (model), store (*connected.device, content, *connected.definition)
    {
    }

    InputChannelModel& input (int i) const { return *connected.device->getMixerModel()->getInputChannel (i); }
    const ProductDefinition& product() const { return *connected.definition; }
    // Asks the static listing afresh on each call, so a test sees what the folder holds now and
    // not what an earlier save left in memory.
    juce::StringArray names() const { return PresetStore::getPresetNames (product()); }

    ConnectedProduct connected;
    PresetStore store;
};

// Builds the smallest preset text that belongs to a product: an empty device under a preset
// element with the given product and name. Both strings go in unescaped, so a name with a quote or
// an ampersand would give broken XML.
juce::String productElementText (const char* product, const char* name)
{
    return juce::String ("<preset company=\"tessmar ltd\" product=\"") + product + "\" schema-version=\"0.1.0\" name=\"" + name
           + "\"><device/></preset>";
}

// Turns files into paths relative to a folder, sorted with case respected. Because it sorts here,
// a comparison through it proves which files are there, not the order in which the store listed
// them.
juce::StringArray fileNames (const juce::Array<juce::File>& files, const juce::File& relativeTo)
{
    juce::StringArray result;
    for (auto& f : files)
        result.add (f.getRelativePathFrom (relativeTo));
    result.sort (false);
    return result;
}

/** A KIV 8 with the preset "Live" and its state saved, a file "outside.txt" beside the
    folders, and the two saves that write through a temporary file. */
struct SavedFiles
{
    // Uses EXPECT and not ASSERT because a failing ASSERT returns from its function with a value,
    // which a constructor cannot do. Both targets exist after this, so the saves in forEachSave
    // replace files and do not create them.
    SavedFiles()
    {
        EXPECT_TRUE (s.store.savePreset ("Live"));
        EXPECT_TRUE (PresetStore::saveState (s.connected.writeElement(), nullptr, s.product()));
        EXPECT_TRUE (outside.replaceWithText ("kept"));
    }

    /** Calls f (target, save) for the state file, then for the preset file. */
    void forEachSave (const std::function<void (const juce::File&, const std::function<bool()>&)>& f)
    {
        // Pairs a target with the save that rewrites it. The second path relies on the store
        // deriving "live.xml" from the name "Live"; if that rule changes, this path has to change
        // with it.
        const std::pair<juce::File, std::function<bool()>> saves[] = {
            { folder.state(), [this] { return PresetStore::saveState (s.connected.writeElement(), nullptr, s.product()); } },
            { folder.presets().getChildFile ("live.xml"), [this] { return s.store.savePreset ("Live"); } },
        };
        for (auto& [target, save] : saves)
        {
            SCOPED_TRACE (target.getFileName());
            // A failed ASSERT inside f returns from f alone, so the loop still goes on to the
            // second target, and the trace above tells the two apart.
            f (target, save);
        }
    }

    // The folder comes first because the other members depend on it: outside is initialised from
    // its root, and the store reads and writes below it.
    PresetFolder folder;
    Store s { "kiv8" };
    const juce::File outside = folder.root.getChildFile ("outside.txt");
};

// Stands in for the user interface. Restoring keeps the received element as text, so a test can
// check what the store handed over; saving adds nothing to its element.
struct GuiContent : Serializable
{
    void saveState (juce::XmlElement&) override {}
    void restoreState (const juce::XmlElement& state) override { restored = state.toString(); }
    juce::String restored;
};
} // namespace

TEST (PresetStore, SaveListRenameLoadDeleteOnEveryModel)
{
    for (const char* model : { "kiv4", "kiv8", "kiv16" })
    {
        SCOPED_TRACE (model);
        PresetFolder folder;
        Store s (model);

        // From the factory-fresh state, whose pairs the KIV 4 preset links on loading.
        s.connected.applyDefaults();
        // Channel 1 gets a gain and a name that the later steps overwrite and the load must bring
        // back, so the round trip covers a number and a text.
        s.input (1).setNodeGain (0, -12.5);
        s.input (1).setName ("Vocal");
        // Snapshot of the whole written state. Comparing against it after the load covers every
        // control that write() puts out, not just the two changed here.
        const auto saved = s.connected.write();
        ASSERT_TRUE (s.store.savePreset ("Live Set"));
        // A saved name gives a file name in lower case without its spaces: "Live Set" becomes
        // "liveset.xml".
        EXPECT_TRUE (folder.presets().getChildFile ("liveset.xml").existsAsFile());
        EXPECT_EQ (s.names(), juce::StringArray ("Live Set"));
        EXPECT_TRUE (s.store.presetExists ("Live Set"));

        ASSERT_TRUE (PresetStore::renamePreset ("Live Set", "Gig Night", s.product()));
        EXPECT_EQ (s.names(), juce::StringArray ("Gig Night"));
        // Renaming follows another rule than saving: the new file keeps capitals and spaces, so
        // "Gig Night" gives "Gig Night.xml". The old file is gone, since the list holds this one
        // alone.
        EXPECT_EQ (fileNames (PresetStore::listPresetFiles (s.product()), folder.presets()), juce::StringArray ("Gig Night.xml"));

        // Moves both controls away from the saved values. Without this, and the check below that
        // the state really differs, a load that did nothing would pass.
        s.input (1).setNodeGain (0, -40.0);
        s.input (1).setName ("Other");
        EXPECT_NE (s.connected.write(), saved);
        // Empties the log so that the writes found after the load come from the load and not from
        // the changes just made.
        s.connected.clearLog();
        ASSERT_TRUE (s.store.loadPreset ("Gig Night"));
        // Lets the connected product finish its work before the log and the state are read.
        s.connected.settle();
        EXPECT_FALSE (modeltests::writes (s.connected).empty());
        EXPECT_EQ (s.connected.write(), saved);
        EXPECT_EQ (s.input (1).getNodeGain (0), -12.5);

        EXPECT_FALSE (s.store.loadPreset ("Nothing"));
        ASSERT_TRUE (PresetStore::deletePreset ("Gig Night", s.product()));
        EXPECT_TRUE (s.names().isEmpty());
        EXPECT_TRUE (PresetStore::listPresetFiles (s.product()).isEmpty());
    }
}

TEST (PresetStore, NamesThatAreNotFileNamesStayInsideTheFolder)
{
    PresetFolder folder;
    Store s ("kiv8");

    EXPECT_FALSE (s.store.savePreset (""));

    // These reduce to eleven files. "a/b" and "a\b" both give "ab", so the second becomes
    // "ab-2.xml". The names "..", "CON" and "com1" yield no usable file name and share "preset",
    // "preset-2" and "preset-3". The 25 letters are cut to 20 for the file.
    const juce::StringArray names { "../x", "/abs", "a/b", "a\\b", "..", "CON", "abcdefghijklmnopqrstuvwxy", "Caf\xc3\xa9",
                                    "  .hidden.  ", "com1", "x\x01y:z*?" };
    for (auto& name : names)
        EXPECT_TRUE (s.store.savePreset (juce::String::fromUTF8 (name.toRawUTF8()))) << name;

    for (auto& file : folder.allFiles())
        EXPECT_EQ (file.getParentDirectory(), folder.presets()) << file.getFullPathName();

    EXPECT_EQ (fileNames (PresetStore::listPresetFiles (s.product()), folder.presets()),
               juce::StringArray ({ "ab-2.xml", "ab.xml", "abcdefghijklmnopqrst.xml", "abs.xml", "caf\xc3\xa9.xml", "hidden.xml",
                                    "preset-2.xml", "preset-3.xml", "preset.xml", "x.xml", "xyz.xml" }));

    // Every name is stored in full and lists once.
    auto stored = s.names();
    // Compares counts because the reduction must not merge names: eleven saved, eleven listed,
    // although several shared a derived file name.
    EXPECT_EQ (stored.size(), names.size());
    // A save shortens the file name but not the stored name: all 25 letters are still there. A
    // rename does cut the stored name, as the rename tests show.
    EXPECT_TRUE (stored.contains ("abcdefghijklmnopqrstuvwxy"));
    EXPECT_TRUE (stored.contains ("../x"));
}

TEST (PresetStore, EveryStoredNameGivesAFileThatListsLoadsAndDeletes)
{
    // Builds a string from code points one at a time, which lets a case hold an unpaired surrogate
    // that a string literal could not spell portably.
    const auto chars = [] (std::initializer_list<juce::juce_wchar> codes) {
        juce::String s;
        for (auto c : codes)
            s += juce::String::charToString (c);
        return s;
    };

    // How the name reaches the store, what it stores and the file it writes ("" when refused).
    enum How { save, rename };
    // Two of the less obvious rows: "abcdefghijklmnopqrs. . ." has 19 letters, so the cut to 20
    // leaves a dot at the end, which the stored name keeps and the file name drops. The pair D83C
    // DFB5 joins to 0x10000 + (0x3C << 10) + 0x3B5 = 0x1F3B5, one character.
    const struct
    {
        const char* label;
        How how;
        juce::String name, stored, file;
    } cases[] = {
        { "dots and spaces before a name", rename, ". . .a", ". . .a", "a.xml" },
        { "spaces and dots after a name", rename, "b . . .", "b . . .", "b.xml" },
        { "a dot bared by the cut to 20", rename, "abcdefghijklmnopqrs. . .", "abcdefghijklmnopqrs.", "abcdefghijklmnopqrs.xml" },
        { "dots and spaces saved", save, ". .. .c", ". .. .c", "c.xml" },
        { "an unpaired surrogate saved", save, "x" + chars ({ 0xD800 }), "x" + chars ({ 0xFFFD }), "x" + chars ({ 0xFFFD }) + ".xml" },
        { "an unpaired surrogate renamed", rename, chars ({ 0xDC00 }) + "Y", chars ({ 0xFFFD }) + "Y", chars ({ 0xFFFD }) + "Y.xml" },
        { "a surrogate pair in two characters", save, chars ({ 0xD83C, 0xDFB5 }), chars ({ 0x1F3B5 }), chars ({ 0x1F3B5 }) + ".xml" },
        { "control characters around a name", save, "\x01z\x7f\x1f", "z\x7f", "z.xml" },
        { "nothing but control characters saved", save, "\x01\x02", "", "" },
        { "nothing but control characters renamed", rename, "\x03", "", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        PresetFolder folder;
        Store s ("kiv8");
        // Marks the controls before the preset is written, so that the load further down can be
        // recognised by this channel name.
        s.input (0).setName ("Named");

        bool answered = false;
        if (c.how == save)
        {
            answered = s.store.savePreset (c.name);
        }
        else
        {
            // A rename needs a preset to start from. It is saved while the channel is called
            // "Named", so both ways of reaching the name leave the same content to load.
            ASSERT_TRUE (s.store.savePreset ("Old"));
            answered = PresetStore::renamePreset ("Old", c.name, s.product());
        }
        // An empty stored name marks a refusal, so the answer must be true exactly when the case
        // expects something to be stored.
        EXPECT_EQ (answered, c.stored.isNotEmpty());

        // Every file: a direct child, not hidden, its name strict UTF-8.
        const auto files = folder.allFiles();
        // Checked for refused names too: a refused rename still has the file of "Old", and a
        // refused save must not have left a stray one.
        for (auto& file : files)
        {
            const auto raw = file.getFileName().toStdString();
            EXPECT_EQ (file.getParentDirectory(), folder.presets());
            EXPECT_FALSE (file.isHidden()) << raw;
            EXPECT_TRUE (platform::StrictUtf8::isValid (raw.data(), raw.size())) << raw;
        }

        if (c.stored.isEmpty())
        {
            // A refused rename keeps the preset under its old name, and a refused save creates
            // none. The remaining checks need a stored preset, so the case ends here.
            EXPECT_EQ (s.names(), c.how == save ? juce::StringArray() : juce::StringArray ("Old"));
            continue;
        }

        // One file and no more: a rename that copied and forgot the old file would leave two.
        ASSERT_EQ (files.size(), 1);
        EXPECT_EQ (files[0].getFileName(), c.file);
        EXPECT_EQ (s.names(), juce::StringArray (c.stored));
        // The typed name can differ from the stored one, for example with control characters
        // around it, so the lookup has to apply the same conversion as the save.
        if (c.how == save)
            EXPECT_TRUE (PresetStore::presetExists (c.name, s.product())) << "the name as typed finds its preset";

        s.input (0).setName ("Other");
        EXPECT_TRUE (s.store.loadPreset (c.stored));
        s.connected.settle();
        EXPECT_EQ (s.input (0).getName(), "Named");

        // Saved again under the same name: the same file, not another one.
        if (c.how == save)
        {
            // Saves with the typed name and not the stored one. If the store compared the raw text
            // with the stored name, it would find no match and open a second file.
            EXPECT_TRUE (s.store.savePreset (c.name));
            EXPECT_EQ (folder.allFiles().size(), 1);
        }

        EXPECT_TRUE (PresetStore::deletePreset (c.stored, s.product()));
        EXPECT_TRUE (s.names().isEmpty());
        EXPECT_TRUE (folder.allFiles().isEmpty());
    }
}

TEST (PresetStore, ClashesNeverLoseAnotherPreset)
{
    PresetFolder folder;
    Store s ("kiv8");
    const auto presets = folder.presets();
    presets.createDirectory();

    // The same name replaces its own file.
    ASSERT_TRUE (s.store.savePreset ("Live Set"));
    s.input (0).setNodeGain (0, -30.0);
    // The gain was changed in between, so this is a real overwrite; the single file afterwards
    // shows that a preset's own file does not count as a clash.
    ASSERT_TRUE (s.store.savePreset ("Live Set"));
    EXPECT_EQ (PresetStore::listPresetFiles (s.product()).size(), 1);
    EXPECT_TRUE (PresetStore::deletePreset ("Live Set", s.product()));

    // Another model's file and an unreadable one of the derived name stay untouched.
    for (const auto& other : { productElementText ("kiv 16", "Live Set"), juce::String ("<preset company=\"tessmar") })
    {
        SCOPED_TRACE (other);
        const auto derived = presets.getChildFile ("liveset.xml");
        ASSERT_TRUE (derived.replaceWithText (other));
        ASSERT_TRUE (s.store.savePreset ("Live Set"));
        EXPECT_EQ (derived.loadFileAsString(), other);
        // The derived name is taken, so the save moves on to the next free number. The list still
        // shows the plain name, because it comes from the name stored inside the file and not from
        // the file name.
        EXPECT_TRUE (presets.getChildFile ("liveset-2.xml").existsAsFile());
        EXPECT_EQ (s.names(), juce::StringArray ("Live Set"));

        // Saved again, the preset stays in its file.
        ASSERT_TRUE (s.store.savePreset ("Live Set"));
        // The second save has to look for the preset's existing file before it derives a name.
        // Going by free names alone, it would pass over "liveset.xml" and "liveset-2.xml" and
        // write a third file.
        EXPECT_FALSE (presets.getChildFile ("liveset-3.xml").exists());
        EXPECT_TRUE (PresetStore::deletePreset ("Live Set", s.product()));
        EXPECT_EQ (derived.loadFileAsString(), other);
    }

    // Names that differ only in case or spaces get files of their own.
    ASSERT_TRUE (s.store.savePreset ("Drums"));
    ASSERT_TRUE (s.store.savePreset ("DRUMS"));
    ASSERT_TRUE (s.store.savePreset ("Dr ums"));
    // All three names reduce to "drums" as a file name, yet stay three presets. The order is by
    // character code: "R" sorts before "r", and the space in "Dr ums" before the "u" in "Drums".
    EXPECT_EQ (s.names(), juce::StringArray ({ "DRUMS", "Dr ums", "Drums" }));
}

TEST (PresetStore, RenameNeverReplacesAFileOrAName)
{
    PresetFolder folder;
    Store s ("kiv8");
    ASSERT_TRUE (s.store.savePreset ("A"));
    ASSERT_TRUE (s.store.savePreset ("B"));
    // This file belongs to kiv4, so kiv8 does not list the name "Gig". The refusal below can
    // therefore come from the file alone and not from a clash of names.
    const auto other = folder.presets().getChildFile ("Gig.xml");
    ASSERT_TRUE (other.replaceWithText (productElementText ("kiv 4", "Gig")));

    EXPECT_FALSE (PresetStore::renamePreset ("A", "Gig", s.product()));   // the file is taken
    EXPECT_FALSE (PresetStore::renamePreset ("A", "B", s.product()));     // the name is taken
    EXPECT_FALSE (PresetStore::renamePreset ("A", "", s.product()));
    EXPECT_FALSE (PresetStore::renamePreset ("Missing", "C", s.product()));
    EXPECT_EQ (other.loadFileAsString(), productElementText ("kiv 4", "Gig"));
    // Four refused renames must leave both presets as they were, with no half-done move.
    EXPECT_EQ (s.names(), juce::StringArray ({ "A", "B" }));

    // At most 20 characters are stored; "../" cannot leave the folder.
    ASSERT_TRUE (PresetStore::renamePreset ("A", "../A very long new name here", s.product()));
    EXPECT_EQ (s.names(), juce::StringArray ({ "../A very long new n", "B" }));
    for (auto& file : folder.allFiles())
        EXPECT_EQ (file.getParentDirectory(), folder.presets()) << file.getFullPathName();
    EXPECT_TRUE (folder.presets().getChildFile ("A very long new n.xml").existsAsFile());
}

TEST (PresetStore, ProductsShareTheFolderAndTheStateFile)
{
    PresetFolder folder;
    Store kiv8 ("kiv8");
    // Two products work on the same folder and state file here, so each check on one also tells
    // whether the other's data was touched.
    Store kiv16 ("kiv16");

    ASSERT_TRUE (kiv8.store.savePreset ("zeta"));
    ASSERT_TRUE (kiv8.store.savePreset ("Zed"));
    ASSERT_TRUE (kiv8.store.savePreset ("alpha"));
    ASSERT_TRUE (kiv16.store.savePreset ("Rack only"));
    // Sorting respects case, so "Zed" comes before "alpha". The preset of the other product does
    // not appear although its file lies in the same folder.
    EXPECT_EQ (kiv8.names(), juce::StringArray ({ "Zed", "alpha", "zeta" }));
    EXPECT_EQ (kiv16.names(), juce::StringArray ("Rack only"));

    // A shared file loses only the deleting product's element.
    const auto shared = folder.presets().getChildFile ("shared.xml");
    // Written by hand, one root holding an element for either product under the same name.
    // Deleting must remove the kiv8 element and rewrite the file, since deleting the file would
    // take the kiv16 preset with it.
    ASSERT_TRUE (shared.replaceWithText ("<presets>" + productElementText ("kiv 8", "Both") + productElementText ("kiv 16", "Both")
                                         + "</presets>"));
    EXPECT_TRUE (kiv8.names().contains ("Both"));
    ASSERT_TRUE (PresetStore::deletePreset ("Both", kiv8.product()));
    EXPECT_FALSE (kiv8.names().contains ("Both"));
    EXPECT_TRUE (kiv16.names().contains ("Both"));

    // A state file holding another product's single element is wrapped; both survive.
    const auto state = folder.state();
    ASSERT_TRUE (state.replaceWithText (productElementText ("kiv 16", "")));
    ASSERT_TRUE (PresetStore::saveState (kiv8.connected.writeElement(), std::make_unique<juce::XmlElement> ("gui"), kiv8.product()));
    auto root = PresetDocument::readXml (state);
    ASSERT_NE (root, nullptr);
    EXPECT_TRUE (root->hasTagName ("presets"));
    // Two children: the kiv16 element that used to be the root and the new kiv8 one. Replacing the
    // root without wrapping it would leave one.
    EXPECT_EQ (root->getNumChildElements(), 2);

    // Saving one product leaves the other's element as it was; a null element keeps the stored one.
    const auto rackBefore = PresetStore::findProductPreset (root.get(), kiv16.product())->toString();
    // Both parts are null, so nothing new is stored and the device settings and the gui saved
    // above must still be found. The save still answers true.
    ASSERT_TRUE (PresetStore::saveState (nullptr, nullptr, kiv8.product()));
    root = PresetDocument::readXml (state);
    EXPECT_EQ (PresetStore::findProductPreset (root.get(), kiv16.product())->toString(), rackBefore);
    EXPECT_NE (PresetStore::loadStateDeviceSettings (kiv8.product()), nullptr);
    EXPECT_NE (PresetStore::loadStateGui (kiv8.product()), nullptr);
    // Elements in the state file carry no name, unlike those in preset files.
    EXPECT_FALSE (PresetStore::findProductPreset (root.get(), kiv8.product())->hasAttribute ("name"));
}

TEST (PresetStore, AnUnreadableStateFileIsMovedAside)
{
    PresetFolder folder;
    Store s ("kiv8");
    const auto state = folder.state();
    // Nothing has been saved yet, so the folder of the state file is made by hand before a broken
    // file is put in it.
    state.getParentDirectory().createDirectory();
    ASSERT_TRUE (state.replaceWithText ("<presets><preset"));

    // The save succeeds despite the broken file: the old bytes move to a sibling and a new state
    // file takes their place, which the load below then reads.
    ASSERT_TRUE (PresetStore::saveState (s.connected.writeElement(), nullptr, s.product()));
    EXPECT_EQ (state.getSiblingFile ("state.xml.unreadable").loadFileAsString(), "<presets><preset");
    EXPECT_NE (PresetStore::loadStateDeviceSettings (s.product()), nullptr);

    // A second unreadable state keeps the first one aside too.
    ASSERT_TRUE (state.replaceWithText ("\x01"));
    ASSERT_TRUE (PresetStore::saveState (s.connected.writeElement(), nullptr, s.product()));
    EXPECT_EQ (state.getSiblingFile ("state.xml.unreadable").loadFileAsString(), "<presets><preset");
    // The name for moved files counts up when it is taken, so the second broken state goes to
    // "state.xml.unreadable-2" and the first keeps its content.
    EXPECT_EQ (state.getSiblingFile ("state.xml.unreadable-2").loadFileAsString(), "\x01");
}

TEST (PresetStore, AFailedWriteAnswersFalseAndLeavesNoTemporaryFile)
{
    PresetFolder folder;
    Store s ("kiv8");

    // A folder where the state file belongs cannot be replaced by a file.
    ASSERT_TRUE (folder.state().createDirectory());
    EXPECT_FALSE (PresetStore::saveState (s.connected.writeElement(), nullptr, s.product()));
    EXPECT_TRUE (folder.state().isDirectory());

    ASSERT_TRUE (folder.presets().getChildFile ("taken.xml").createDirectory());
    const auto target = folder.presets().getChildFile ("taken.xml");
    EXPECT_FALSE (s.store.exportPreset (target, "Taken"));
    EXPECT_TRUE (target.isDirectory());

    // Both failed saves are judged at once. The two folders made above are not counted as files,
    // so an entry here would be something a save left.
    EXPECT_TRUE (folder.allFiles().isEmpty());
}

TEST (PresetStore, ASaveRemovesItsFilesStaleTemporariesAndNothingElse)
{
    SavedFiles saved;
    saved.forEachSave ([&] (const juce::File& target, const std::function<bool()>& save) {
        const auto dir = target.getParentDirectory();
        const auto name = target.getFileName();

        // What a writer killed before its rename leaves ...
        const juce::StringArray stale { "." + name + ".tmp", "." + name + ".tmp2", "." + name + ".tmp17" };
        for (auto& f : stale)
            ASSERT_TRUE (dir.getChildFile (f).replaceWithText ("<presets><preset"));

        // ... and what only looks like it.
        const juce::StringArray others { "." + name + ".tmpx", "." + name + ".tmp.bak", name + ".tmp", "." + name + ".tmp-2",
                                         ".other.xml.tmp", "." + name + "x.tmp" };
        for (auto& f : others)
            ASSERT_TRUE (dir.getChildFile (f).replaceWithText ("other"));
        // This folder and the link below have matching names but are not regular files, so the
        // name alone must not decide what is removed.
        ASSERT_TRUE (dir.getChildFile ("." + name + ".tmp3").createDirectory());
        // In JUCE the receiver is the file pointed to and the argument is the link to create.
        // Removing or writing through this link would show in "outside.txt", which is checked
        // after the save.
        ASSERT_TRUE (saved.outside.createSymbolicLink (dir.getChildFile ("." + name + ".tmp4"), true));

        ASSERT_TRUE (save());

        for (auto& f : stale)
            EXPECT_FALSE (dir.getChildFile (f).exists()) << f;
        for (auto& f : others)
            EXPECT_EQ (dir.getChildFile (f).loadFileAsString(), "other") << f;
        EXPECT_TRUE (dir.getChildFile ("." + name + ".tmp3").isDirectory());
        EXPECT_TRUE (dir.getChildFile ("." + name + ".tmp4").isSymbolicLink());
        EXPECT_EQ (saved.outside.loadFileAsString(), "kept");
        EXPECT_NE (PresetDocument::readXml (target), nullptr);
    });
}

TEST (PresetStore, ALinkNamedLikeATemporaryNeverBlocksASave)
{
    SavedFiles saved;
    const auto missing = saved.folder.root.getChildFile ("missing.txt");

    saved.forEachSave ([&] (const juce::File& target, const std::function<bool()>& save) {
        const auto dir = target.getParentDirectory();
        const auto name = target.getFileName();

        // A dangling link on the first name, a link to a file on the second.
        const auto dangling = dir.getChildFile ("." + name + ".tmp");
        const auto toFile = dir.getChildFile ("." + name + ".tmp2");
        // The target does not exist, so opening the link for writing would create "missing.txt".
        // The check after the loop uses this to tell whether a save wrote through it.
        ASSERT_TRUE (missing.createSymbolicLink (dangling, true));
        ASSERT_TRUE (saved.outside.createSymbolicLink (toFile, true));

        // Repeats the save because the links stay in place: every round meets the same two taken
        // names and has to get past them again.
        for (int n = 0; n < 3; ++n)
        {
            // A new gain each round, -10, -11 and -12, so the file must contain "-10.00", then
            // "-11.00", then "-12.00". A save that answered true and kept the old file would fail
            // here.
            saved.s.input (0).setNodeGain (0, -10.0 - n);
            ASSERT_TRUE (save()) << "save " << n;
            const auto stored = PresetDocument::readXml (target);
            ASSERT_NE (stored, nullptr);
            EXPECT_TRUE (stored->toString().contains ("volume=\"" + juce::String (-10 - n) + ".00\"")) << "save " << n;
        }

        EXPECT_TRUE (dangling.isSymbolicLink());
        EXPECT_FALSE (missing.exists());
        EXPECT_TRUE (toFile.isSymbolicLink());
        EXPECT_EQ (saved.outside.loadFileAsString(), "kept");

        // Nothing but the links is left beside the target.
        for (auto& entry : std::filesystem::directory_iterator (dir.getFullPathName().toStdString()))
        {
            const auto entryName = entry.path().filename().string();
            if (entryName.rfind ("." + name.toStdString() + ".tmp", 0) == 0)
                EXPECT_TRUE (entry.is_symlink()) << entryName;
        }
    });
}

TEST (PresetStore, ExportAndLoadOfChosenFiles)
{
    PresetFolder folder;
    // Declared before the store, which gets a pointer to it, so that it is destroyed after the
    // store.
    GuiContent content;
    Store s ("kiv8", &content);
    const auto file = folder.root.getChildFile ("Live Set.xml");

    // With an empty name the preset is named after the chosen file without its extension, so "Live
    // Set.xml" gives "Live Set", spaces and capitals kept.
    ASSERT_TRUE (s.store.exportPreset (file, {}));
    auto root = PresetDocument::readXml (file);
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->getStringAttribute ("name"), "Live Set");
    EXPECT_EQ (root->getStringAttribute ("company"), "tessmar ltd");
    EXPECT_EQ (root->getStringAttribute ("product"), "kiv 8");
    EXPECT_EQ (root->getStringAttribute ("schema-version"), "0.1.0");
    EXPECT_EQ (root->getStringAttribute ("software-version"), "4.3.3");
    EXPECT_NE (PresetStore::loadDeviceSettings (file, s.product()), nullptr);

    // A gui element reaches the content.
    root->createNewChildElement ("gui")->setAttribute ("x", 1);
    ASSERT_TRUE (file.replaceWithText (root->toString()));
    EXPECT_TRUE (s.store.loadPresetFile (file).wasLoaded());
    EXPECT_TRUE (content.restored.contains ("x=\"1\""));
}

TEST (PresetStore, BadFilesGiveTheirResultAndChangeNoControl)
{
    PresetFolder folder;
    Store s ("kiv8");
    const auto dir = folder.root;
    // Four characters repeated 1,100,000 times make 4,400,000 bytes, more than the 4,194,304 of 4
    // MiB. The elements are well-formed and not nested, so size is what sets this case apart.
    const auto big = juce::String::repeatedString ("<a/>", 1100000);

    struct Case
    {
        const char* name;
        juce::String text;
        PresetStore::LoadResult::Outcome outcome;
    };
    // The outcomes separate XML that reads but has no preset for this product from text that
    // cannot be read. In the truncated case the 20 dropped characters are the quote and bracket
    // that end the opening tag, the device element and the closing tag, so the text stops inside
    // the name.
    const std::vector<Case> cases {
        { "foreign model", productElementText ("kiv 16", "Rack"), PresetStore::LoadResult::otherModel },
        { "foreign root", "<settings><preset/></settings>", PresetStore::LoadResult::otherModel },
        { "truncated", productElementText ("kiv 8", "Cut").dropLastCharacters (20), PresetStore::LoadResult::unreadable },
        { "empty", "", PresetStore::LoadResult::unreadable },
        { "system entity", "<?xml version=\"1.0\"?><!DOCTYPE p [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                           "<preset company=\"tessmar ltd\" product=\"kiv 8\"><device><mixer><input channel=\"0\" name=\"&e;\"/></mixer></device></preset>",
          PresetStore::LoadResult::unreadable },
        { "self reference", "<!DOCTYPE p [<!ENTITY a \"&a;&a;\">]><preset company=\"tessmar ltd\" product=\"kiv 8\" name=\"&a;\"><device/></preset>",
          PresetStore::LoadResult::unreadable },
        { "unfinished character reference", "<preset company=\"tessmar ltd\" product=\"kiv 8\" name=\"&#x\"><device/></preset>",
          PresetStore::LoadResult::unreadable },
        { "over 4 MiB", "<preset company=\"tessmar ltd\" product=\"kiv 8\"><device/>" + big + "</preset>", PresetStore::LoadResult::unreadable },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = dir.getChildFile ("bad.xml");
        ASSERT_TRUE (file.replaceWithText (c.text));
        // Cleared for each case, so the empty log below speaks for this file alone.
        s.connected.clearLog();

        const auto result = s.store.loadPresetFile (file);
        EXPECT_EQ (result.outcome, c.outcome);
        // The message has to agree with the outcome in both directions: its opening words appear
        // for that outcome and for no other in the table.
        EXPECT_EQ (result.message.startsWith ("not a readable preset file"), c.outcome == PresetStore::LoadResult::unreadable);
        EXPECT_EQ (result.message.startsWith ("no preset for this model"), c.outcome == PresetStore::LoadResult::otherModel);
        EXPECT_TRUE (modeltests::writes (s.connected).empty());
    }

    ASSERT_TRUE (dir.getChildFile ("bad.xml").replaceWithText (productElementText ("kiv 16", "Rack")));
    // The message names the product that the file was made for, so the user can tell why it does
    // not fit.
    EXPECT_TRUE (s.store.loadPresetFile (dir.getChildFile ("bad.xml")).message.contains ("kiv 16"));

    // A comment or processing instruction followed by text makes the framework's reader loop
    // for ever; such a file is still a preset.
    const auto commented = dir.getChildFile ("commented.xml");
    ASSERT_TRUE (commented.replaceWithText ("<?xml version=\"1.0\"?><preset company=\"tessmar ltd\" product=\"kiv 8\" name=\"Notes\">"
                                            "<!-- written by hand --> text <?pi?> more<device/></preset>"));
    EXPECT_EQ (s.store.loadPresetFile (commented).outcome, PresetStore::LoadResult::loaded);
    EXPECT_EQ (s.store.loadPresetFile (dir.getChildFile ("missing.xml")).outcome, PresetStore::LoadResult::unreadable);
}

TEST (PresetStore, NumbersBeyondTheBoundsInAPresetFileTakeTheirDefaults)
{
    PresetFolder folder;
    Store s ("kiv8");
    // Both nodes start away from the -128 expected at the end; otherwise a load that skipped the
    // numbers would look the same as one that applied the default.
    s.input (0).setNodeGain (0, -20.0);
    s.input (0).setNodeGain (1, -20.0);

    const auto file = folder.root.getChildFile ("hostile.xml");
    // The exponent 4294967297 is 2^32 + 1, so a reader that let it wrap in 32 bits would see 1 and
    // take the volume as 10. Nodes 0 and 1 carry different exponents to cover both a plainly huge
    // one and this one.
    ASSERT_TRUE (file.replaceWithText (
        R"(<preset company="tessmar ltd" product="kiv 8" name="Hostile"><device><mixer><input channel="0" mode="0" name="KICK">)"
        R"(<mix index="0" volume="1e9999999999" pan="9e9999999999"/><mix index="1" volume="1e4294967297"/></input></mixer>)"
        R"(<inputs><input index="0" gain="9e9999999999"/></inputs></device></preset>)"));

    EXPECT_EQ (s.store.loadPresetFile (file).outcome, PresetStore::LoadResult::loaded);
    // Out-of-range numbers do not make the file unreadable: the load succeeds and the valid name
    // beside them is applied.
    EXPECT_EQ (s.input (0).getName(), "KICK");
    EXPECT_EQ (s.input (0).getNodeGain (0), -128.0);
    EXPECT_EQ (s.input (0).getNodePan (0), 0.5);
    EXPECT_EQ (s.input (0).getNodeGain (1), -128.0);
}

TEST (PresetStore, NoFifoLinkToOneOrFolderIsEverOpened)
{
    // Each is put where a preset, a chosen file and the state file are read from.
    enum Kind { fifo, linkToFifo, folderNamedXml };
    for (const auto kind : { fifo, linkToFifo, folderNamedXml })
    {
        SCOPED_TRACE (kind);
        PresetFolder folder;
        Store s ("kiv8");
        ASSERT_TRUE (s.store.savePreset ("Kept"));
        ASSERT_TRUE (PresetStore::saveState (s.connected.writeElement(), nullptr, s.product()));
        // The state was saved and then removed, which leaves its folder in place and its path free
        // for the object placed below.
        ASSERT_TRUE (folder.state().deleteFile());

        std::vector<std::unique_ptr<testsupport::BlockingFifo>> fifos;
        // Puts one object of the current kind at a path. For a link, the pipe itself goes into the
        // root as "fifo0", "fifo1" and so on, numbered by the pipes made so far, and the link to
        // it takes the path.
        const auto place = [&] (const juce::File& where) {
            if (kind == folderNamedXml)
            {
                ASSERT_TRUE (where.createDirectory());
                return;
            }
            const auto target = kind == fifo ? where : folder.root.getChildFile ("fifo" + juce::String ((int) fifos.size()));
            fifos.push_back (std::make_unique<testsupport::BlockingFifo> (target.getFullPathName().toStdString()));
            ASSERT_TRUE (fifos.back()->wasCreated());
            if (kind == linkToFifo)
                ASSERT_TRUE (target.createSymbolicLink (where, true));
        };
        const auto chosen = folder.root.getChildFile ("chosen.xml");
        place (folder.presets().getChildFile ("x.xml"));
        place (chosen);
        place (folder.state());

        // Opening a pipe for reading waits until a writer comes, so a listing that opened "x.xml"
        // could hang here. The entry must be recognised by its type beforehand, and the ordinary
        // preset still be found.
        EXPECT_EQ (s.names(), juce::StringArray ("Kept"));
        EXPECT_TRUE (s.store.loadPreset ("Kept"));
        EXPECT_FALSE (s.store.loadPreset ("x"));
        EXPECT_EQ (s.store.loadPresetFile (chosen).outcome, PresetStore::LoadResult::unreadable);
        EXPECT_EQ (PresetStore::loadDeviceSettings (chosen, s.product()), nullptr);
        EXPECT_EQ (PresetStore::loadStateDeviceSettings (s.product()), nullptr);
        EXPECT_EQ (PresetStore::loadStateGui (s.product()), nullptr);
        ASSERT_TRUE (PresetStore::deletePreset ("Kept", s.product()));
        EXPECT_TRUE (s.names().isEmpty());

        for (auto& f : fifos)
            EXPECT_EQ (f->openedBy(), 0);
    }
}

namespace
{
// Opens depth elements inside one another and closes them again: a depth of 2 gives
// "<a><a></a></a>". Well-formed, so only its depth can be the reason for refusing it.
std::string nestedElements (int depth)
{
    return repeated ("<a>", depth) + repeated ("</a>", depth);
}

// One element with count attributes, each with a name of its own: n0, n1, n2 and so on.
// Well-formed too, so what gets it refused is the number of different names.
std::string manyAttributeNames (int count)
{
    std::string s = "<mixer";
    for (int i = 0; i < count; ++i)
        s += " n" + std::to_string (i) + "=\"1\"";
    return s + "/>";
}

const std::string byteOrderMark = "\xef\xbb\xbf";
const std::string cdataInATag = "<r><r e<![CDATA[&<r>&#x;]]>";
} // namespace

TEST (PresetStore, HostilePresetFilesAreRefusedAndAByteOrderMarkIsSkipped)
{
    PresetFolder folder;
    Store s ("kiv8");
    const auto presets = folder.presets();
    ASSERT_TRUE (presets.createDirectory());

    const auto preset = [] (const std::string& name, const std::string& device) {
        return "<preset company=\"tessmar ltd\" product=\"kiv 8\" name=\"" + name + "\"><device>" + device + "</device></preset>";
    };

    struct Case
    {
        const char* name;
        std::string bytes;
        PresetStore::LoadResult::Outcome outcome;
    };
    // The two cases around the limit differ by one element: 2 + 62 = 64 levels still load, 2 + 63
    // = 65 do not. Changing the limit means changing both numbers.
    const std::vector<Case> cases {
        { "thirty thousand levels", preset ("Deep", nestedElements (30000)), PresetStore::LoadResult::unreadable },
        // The preset and device elements are two of the 64 levels.
        { "sixty-four levels", preset ("Nested", nestedElements (62)), PresetStore::LoadResult::loaded },
        { "sixty-five levels", preset ("TooDeep", nestedElements (63)), PresetStore::LoadResult::unreadable },
        { "distinct names", preset ("Names", manyAttributeNames (1000)), PresetStore::LoadResult::unreadable },
        { "CDATA in a tag", preset ("Cdata", cdataInATag), PresetStore::LoadResult::unreadable },
        { "byte-order mark", byteOrderMark + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 + preset ("Marked", "<mixer><input channel=\"0\" name=\"Marked\"/></mixer>"),
          PresetStore::LoadResult::loaded },
    };

    for (size_t i = 0; i < cases.size(); ++i)
    {
        const auto& c = cases[i];
        SCOPED_TRACE (c.name);
        // Written into the presets folder and not beside it, so the listing after the loop has to
        // read the same files and get past the refused ones.
        const auto file = presets.getChildFile ("hostile" + juce::String ((int) i) + ".xml");
        // Writes the bytes as they are, so the byte-order mark reaches the file unchanged by any
        // text conversion.
        ASSERT_TRUE (file.replaceWithData (c.bytes.data(), c.bytes.size()));
        s.connected.clearLog();

        EXPECT_EQ (s.store.loadPresetFile (file).outcome, c.outcome);
        if (c.outcome != PresetStore::LoadResult::loaded)
            EXPECT_TRUE (modeltests::writes (s.connected).empty());
    }

    // The list the pages and dialogs show, with every file in the folder.
    EXPECT_EQ (s.names(), juce::StringArray ({ "Marked", "Nested" }));
    // The last case has already set this channel to "Marked", so it is changed first; only then
    // does the name found below prove that the load worked.
    s.input (0).setName ("Other");
    ASSERT_TRUE (s.store.loadPreset ("Marked"));
    EXPECT_EQ (s.input (0).getName(), "Marked");
}

TEST (PresetStore, AHostileStateFileIsMovedAsideAndOneWithAByteOrderMarkIsKept)
{
    const std::string kiv16Element = "<preset company=\"tessmar ltd\" product=\"kiv 16\"><device/></preset>";
    const std::string kiv8Element
        = "<preset company=\"tessmar ltd\" product=\"kiv 8\"><device><mixer><input channel=\"0\" name=\"Vocal\"/></mixer></device></preset>";

    struct Case
    {
        const char* name;
        std::string bytes;
        bool readable;
    };
    // The broken part stands between the two products' elements, so a reader that gave back what
    // it had up to there would return kiv16 and lose kiv8. The file has to be refused as a whole.
    const std::vector<Case> cases {
        { "thirty thousand levels", "<presets>" + kiv16Element + nestedElements (30000) + kiv8Element + "</presets>", false },
        { "distinct names", "<presets>" + kiv16Element + manyAttributeNames (1000) + kiv8Element + "</presets>", false },
        { "CDATA in a tag", "<presets>" + kiv16Element + cdataInATag + kiv8Element + "</presets>", false },
        { "byte-order mark", byteOrderMark + "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<presets>" + kiv16Element + kiv8Element + "</presets>",
          true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PresetFolder folder;
        Store s ("kiv8");
        const auto state = folder.state();
        ASSERT_TRUE (state.getParentDirectory().createDirectory());
        ASSERT_TRUE (state.replaceWithData (c.bytes.data(), c.bytes.size()));

        // Read before the save, because the save replaces or moves the file. Device settings found
        // here show that the file counted as readable.
        const auto device = PresetStore::loadStateDeviceSettings (s.product());
        ASSERT_EQ (device != nullptr, c.readable);
        if (device != nullptr)
            EXPECT_EQ (device->getChildByName ("mixer")->getChildByName ("input")->getStringAttribute ("name"), "Vocal");

        ASSERT_TRUE (PresetStore::saveState (s.connected.writeElement(), nullptr, s.product()));
        const auto aside = state.getSiblingFile ("state.xml.unreadable");
        EXPECT_EQ (aside.existsAsFile(), ! c.readable);
        // The size must match to the byte: what is moved aside is the whole file, not the part
        // read before the fault.
        if (aside.existsAsFile())
            EXPECT_EQ (aside.getSize(), (juce::int64) c.bytes.size());

        // The other model's part of a readable file stays.
        const auto root = PresetDocument::readXml (state);
        ASSERT_NE (root, nullptr);
        // After a move the new file starts with the saving product alone, so kiv16 is missing from
        // it and remains in the file set aside. After a readable file its element must still be
        // there.
        EXPECT_EQ (root->toString().contains ("product=\"kiv 16\""), c.readable);
        EXPECT_NE (PresetStore::loadStateDeviceSettings (s.product()), nullptr);
    }
}

TEST (PresetStore, ListingIsRecursiveSortedAndSkipsHiddenFilesAndLinks)
{
    PresetFolder folder;
    Store s ("kiv8");
    const auto presets = folder.presets();
    presets.getChildFile ("sub").createDirectory();
    // Written in another order than the expected one, b before a, so the order of creation does
    // not happen to match the sorted order.
    ASSERT_TRUE (presets.getChildFile ("b.xml").replaceWithText (productElementText ("kiv 8", "Same")));
    ASSERT_TRUE (presets.getChildFile ("sub/a.xml").replaceWithText (productElementText ("kiv 8", "Deep")));
    ASSERT_TRUE (presets.getChildFile ("a.xml").replaceWithText (productElementText ("kiv 8", "Same")));
    ASSERT_TRUE (presets.getChildFile (".hidden.xml").replaceWithText (productElementText ("kiv 8", "Hidden")));
    ASSERT_TRUE (presets.getChildFile ("notes.txt").replaceWithText (productElementText ("kiv 8", "Text")));
    // The listing of files does not judge content, so this one appears among the files but
    // contributes no name.
    ASSERT_TRUE (presets.getChildFile ("broken.xml").replaceWithText ("<preset"));
    const auto outside = folder.root.getChildFile ("outside");
    outside.createDirectory();
    ASSERT_TRUE (outside.getChildFile ("o.xml").replaceWithText (productElementText ("kiv 8", "Outside")));
    // A link to a folder outside, holding a valid preset. Following it would add "Outside" to the
    // names and let presets be reached beyond the folder.
    ASSERT_TRUE (outside.createSymbolicLink (presets.getChildFile ("link"), true));

    EXPECT_EQ (fileNames (PresetStore::listPresetFiles (s.product()), presets),
               juce::StringArray ({ "a.xml", "b.xml", "broken.xml", "sub/a.xml" }));
    // "Same" appears twice because two files store it: duplicates are listed as they are, not
    // merged.
    EXPECT_EQ (s.names(), juce::StringArray ({ "Deep", "Same", "Same" }));

    // "first in listing order" is a.xml on every run.
    ASSERT_TRUE (presets.getChildFile ("a.xml").replaceWithText (
        "<preset company=\"tessmar ltd\" product=\"kiv 8\" name=\"Same\"><device><mixer><input channel=\"0\" name=\"From A\"/></mixer></device></preset>"));
    ASSERT_TRUE (s.store.loadPreset ("Same"));
    EXPECT_EQ (s.input (0).getName(), "From A");
}

TEST (PresetStore, FoldersFollowXdgConfigHomeOnlyWhenItIsAbsolute)
{
    PresetFolder folder;
    // The paths need the product definition alone, so neither a device nor a store is created
    // here.
    const auto& kiv8 = Kiv8ProductDefinition::instance();
    EXPECT_EQ (PresetStore::getPresetsDirectory (kiv8), folder.presets());
    EXPECT_EQ (PresetStore::getStateFile (kiv8), folder.state());

    // A relative path and an empty value are both treated as if the variable were not set, and the
    // state file falls back to ".config" below the home folder. Taken literally, a relative path
    // would depend on the directory the program was started from.
    for (const char* xdg : { "relative/config", "" })
    {
        ::setenv ("XDG_CONFIG_HOME", xdg, 1);
        EXPECT_EQ (PresetStore::getStateFile (kiv8), folder.root.getChildFile (".config/Tessmar/KIV/state.xml")) << xdg;
    }
}
