// The launcher's behaviour through its real path: its own device list binding the simulated
// driver, simulated interfaces plugged in and out, its configuration in a folder tree of the
// test's, hand-overs through the real channel, and what it would start recorded by the
// process starter.

#include "launcher/Application.h"
#include "platform/ProcessStarter.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/SimulatedInterfaces.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using testsupport::runMessageLoopUntil;

namespace
{
// One program start, used both for what a case expects and for what the recorder saw.
struct Start
{
    std::string path;
    std::vector<std::string> arguments;

    // Compares the arguments one by one and in order, so an empty or split argument makes a
    // difference.
    bool operator== (const Start& other) const { return path == other.path && arguments == other.arguments; }
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside Start. The quotes
// keep empty arguments and spaces visible in a failure message, as in: /x/kiv [ 'two words' '' ]
void PrintTo (const Start& s, std::ostream* os)
{
    *os << s.path << " [";
    for (auto& a : s.arguments)
        *os << " '" << a << "'";
    *os << " ]";
}

// Which fields count depends on the kind: plug uses model and serial, unplug the serial alone,
// handOver the arguments, and writeFile takes the first argument as the new text of the
// configuration.
struct Step
{
    enum Kind { plug, unplug, handOver, writeFile } kind;
    std::string model, serial;
    std::vector<std::string> arguments;
};

/** One case: the folder tree, the interfaces, the launcher's command line, what happens
    while it runs, and what it must start and write. Paths may use {root}, {top} (the
    launcher's parent folder) and {dir} (the launcher's folder). */
struct Case
{
    // The methods below return the case itself, so a table row is one chained expression. Calls of
    // the same kind add to each other, except args, which replaces the earlier list.
    explicit Case (std::string n) : name (std::move (n)) {}

    // The same path may be given twice: the files are written in order, so the last content stays.
    // That is how a row built with usual() can replace its configuration by calling config()
    // again.
    Case& file (std::string path, std::string content) { files.emplace_back (std::move (path), std::move (content)); return *this; }
    Case& program (std::string path) { programs.push_back (std::move (path)); return *this; }
    Case& link (std::string path, std::string target) { links.emplace_back (std::move (path), std::move (target)); return *this; }
    Case& fifo (std::string path) { fifos.push_back (std::move (path)); return *this; }
    Case& config (std::string content) { return file ("{dir}/launcher_config.json", std::move (content)); }
    Case& atStart (std::string model) { pluggedAtStart.push_back (std::move (model)); return *this; }
    Case& args (std::vector<std::string> a) { arguments = std::move (a); return *this; }
    // A serial is needed only where a later thenUnplug has to name this interface.
    Case& thenPlug (std::string model, std::string serial = {}) { steps.push_back ({ Step::plug, std::move (model), std::move (serial), {} }); return *this; }
    Case& thenUnplug (std::string serial) { steps.push_back ({ Step::unplug, {}, std::move (serial), {} }); return *this; }
    Case& thenHandOver (std::vector<std::string> a) { steps.push_back ({ Step::handOver, {}, {}, std::move (a) }); return *this; }
    // Writes the file while the launcher runs, unlike config(), whose text is in place before it
    // starts. Placeholders are replaced when the step is played.
    Case& thenConfig (std::string content) { steps.push_back ({ Step::writeFile, {}, {}, { std::move (content) } }); return *this; }
    // The order of these calls matters, since the recorded starts are compared with them as a
    // list. A row without any states that nothing may be started.
    Case& starts (std::string path, std::vector<std::string> a = {}) { expectedStarts.push_back ({ std::move (path), std::move (a) }); return *this; }
    Case& writes (std::string line) { lines.push_back (std::move (line)); return *this; }
    // Matched against the beginning of each written line, so "Failed to execute: {dir}/" rules out
    // that message for every path in the launcher's folder.
    Case& neverWrites (std::string line) { absentLines.push_back (std::move (line)); return *this; }
    Case& quits() { expectQuit = true; return *this; }
    // Makes each start of the case report failure. The attempt is recorded all the same, so the
    // row still has to list it with starts().
    Case& startsFail() { startResult = false; return *this; }

    // Also becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits and underscores only.
    std::string name;
    std::vector<std::pair<std::string, std::string>> files, links;
    std::vector<std::string> programs, fifos, pluggedAtStart, arguments, lines, absentLines;
    std::vector<Step> steps;
    std::vector<Start> expectedStarts;
    bool expectQuit = false, startResult = true;
};

// Without this GoogleTest would print the raw bytes of the object as the test's parameter.
void PrintTo (const Case& c, std::ostream* os)
{
    *os << c.name;
}

// For { 7, "apps/a" } and { 10, "apps/b" } the result is { "Applications": [ { "PID": 7,
// "Application": "apps/a" }, { "PID": 10, "Application": "apps/b" } ] }. Paths go in without
// escaping, so they must not contain quotes or backslashes; placeholders are replaced later, when
// the file is written.
std::string configFor (const std::vector<std::pair<int, std::string>>& entries)
{
    std::string json = "{ \"Applications\": [";
    for (size_t i = 0; i < entries.size(); ++i)
        json += (i > 0 ? ", " : " ") + std::string ("{ \"PID\": ") + std::to_string (entries[i].first)
                + ", \"Application\": \"" + entries[i].second + "\" }";
    return json + " ] }";
}

/** The usual setting: product id 7 (KIV 8) starts apps/kiv beside the launcher. */
Case usual (std::string name)
{
    // The program is only a stub file, there so that the launcher finds something at the
    // configured path.
    return Case (std::move (name)).config (configFor ({ { 7, "apps/kiv" } })).program ("{dir}/apps/kiv");
}

// The table is made when the tests are registered, before a fixture has its folder, so its paths
// have to stay placeholders until a test runs. Where "-exitall" leads to quitting, the rows expect
// two starts for the interface with that command line; handed over with a further argument, it
// gives one start and no quit.
std::vector<Case> cases()
{
    const std::string kiv = "{dir}/apps/kiv";
    // Expected only where no configuration may be found. A file that is found but refused or
    // malformed gives the line about the missing Applications key instead, in some rows with a
    // second line that tells the reason.
    const std::string notFound = "Error: launcher_config.json Not Found";

    // Some values would pass for 7 if they were cut short: 65543 is 65536 + 7, which leaves 7 in
    // 16 bits, and 18446744073709551623 is 2 to the power of 64, plus 7. The size rows lie on both
    // sides of the limit of 262144 bytes: 300 * 1024 = 307200 spaces are too many, 200 * 1024 =
    // 204800 still fit. The sub-folder row expects B before a and b, since capital letters come
    // first in byte order.
    return {
        // Where the configuration is found.
        usual ("ConfigInTheLaunchersFolder").atStart ("kiv8").args ({ "--gui-type=modern" })
            .starts (kiv, { "--gui-type=modern" }).writes ("Found Config PID: 7 App: apps/kiv").neverWrites (notFound),
        Case ("ConfigInASubFolder").file ("{dir}/conf/deep/launcher_config.json", configFor ({ { 7, "apps/kiv" } }))
            .program (kiv).atStart ("kiv8").starts (kiv),
        Case ("ConfigOnlyInTheParentFolder").file ("{top}/launcher_config.json", configFor ({ { 7, "apps/kiv" } }))
            .program (kiv).atStart ("kiv8").starts (kiv),
        Case ("ConfigInASubFolderOfTheParent").file ("{top}/other/launcher_config.json", configFor ({ { 7, "apps/kiv" } }))
            .program (kiv).atStart ("kiv8").starts (kiv),
        usual ("TheLaunchersFolderComesBeforeTheParent").file ("{top}/launcher_config.json", configFor ({ { 7, "apps/parent" } }))
            .program ("{dir}/apps/parent").atStart ("kiv8").starts (kiv),
        usual ("TheFoldersOwnFileComesBeforeItsSubFolders").file ("{dir}/a/launcher_config.json", configFor ({ { 7, "apps/a" } }))
            .program ("{dir}/apps/a").atStart ("kiv8").starts (kiv),
        Case ("SubFoldersInNameOrder").file ("{dir}/b/launcher_config.json", configFor ({ { 7, "apps/b" } }))
            .file ("{dir}/a/launcher_config.json", configFor ({ { 7, "apps/a" } })).file ("{dir}/B/launcher_config.json", configFor ({ { 7, "apps/B" } }))
            .program ("{dir}/apps/a").program ("{dir}/apps/b").program ("{dir}/apps/B").atStart ("kiv8").starts ("{dir}/apps/B"),
        Case ("SymbolicLinksAreNotFollowed").file ("{root}/outside/launcher_config.json", configFor ({ { 7, "apps/kiv" } }))
            .link ("{dir}/linked", "{root}/outside").link ("{top}/launcher_config.json", "{root}/outside/launcher_config.json")
            .link ("{dir}/launcher_config.json", "{root}/outside/launcher_config.json")
            .program (kiv).atStart ("kiv8").writes (notFound),
        Case ("ALinkLoopIsNotFollowed").link ("{dir}/a/loop", "{dir}").file ("{dir}/b/launcher_config.json", configFor ({ { 7, "apps/kiv" } }))
            .program (kiv).atStart ("kiv8").starts (kiv),
        Case ("AFifoIsNoConfig").fifo ("{dir}/launcher_config.json").file ("{dir}/sub/launcher_config.json", configFor ({ { 7, "apps/kiv" } }))
            .program (kiv).atStart ("kiv8").starts (kiv),
        Case ("ConfigAtTheDeepestLevelSearched").file ("{dir}/1/2/3/4/5/6/7/8/launcher_config.json", configFor ({ { 7, "apps/kiv" } }))
            .program (kiv).atStart ("kiv8").starts (kiv),
        Case ("ConfigDeeperThanTheSearchGoes").file ("{dir}/1/2/3/4/5/6/7/8/9/launcher_config.json", configFor ({ { 7, "apps/kiv" } }))
            .program (kiv).atStart ("kiv8").writes (notFound),
        Case ("ConfigMissing").program (kiv).atStart ("kiv8").thenPlug ("kiv8").writes (notFound),

        // What the configuration holds.
        Case ("NoApplicationsKey").config (R"({ "Apps": [ { "PID": 7, "Application": "apps/kiv" } ] })").program (kiv)
            .atStart ("kiv8").writes ("Error: No Applications key found"),
        Case ("NotJson").config (R"({ "Applications": [ { "PID": 7, )").program (kiv)
            .atStart ("kiv8").writes ("Error: No Applications key found"),
        Case ("NotAnObject").config (R"([ { "PID": 7, "Application": "apps/kiv" } ])").program (kiv)
            .atStart ("kiv8").writes ("Error: No Applications key found"),
        Case ("ApplicationsNotAnArray").config (R"({ "Applications": { "PID": 7, "Application": "apps/kiv" } })").program (kiv)
            .atStart ("kiv8").thenPlug ("kiv8").writes ("Error: No configs found in launcher_config.json"),
        Case ("ApplicationsEmpty").config (R"({ "Applications": [] })").program (kiv).atStart ("kiv8").thenPlug ("kiv8")
            .neverWrites ("Error: No configs found in launcher_config.json").neverWrites ("Error: No Applications key found"),
        Case ("MalformedEntriesAreSkipped")
            .config (R"({ "Applications": [ { "Application": "apps/bad" }, { "PID": 7 }, { "PID": "7", "Application": "apps/bad" },
                         { "PID": 65543, "Application": "apps/bad" }, { "PID": -1, "Application": "apps/bad" },
                         { "PID": 7.5, "Application": "apps/bad" }, { "PID": 7, "Application": 7 }, { "PID": 7, "Application": null },
                         { "PID": true, "Application": "apps/bad" }, 7, "apps/bad", null, [ 7, "apps/bad" ],
                         { "PID": 7.0, "Application": "apps/kiv" } ] })")
            .program (kiv).program ("{dir}/apps/bad").atStart ("kiv8").thenPlug ("kiv8")
            .starts (kiv).starts (kiv).writes ("Found Config PID: 7 App: apps/kiv")
            .neverWrites ("Found Config PID: 65543 App: apps/bad").neverWrites ("Found Config PID: 7 App: apps/bad"),
        // Files the JSON parser must never see: each is refused whole, with the line of a malformed file.
        Case ("DeepNestingIsRefused").config (std::string (50000, '[')).program (kiv).atStart ("kiv8").thenPlug ("kiv8")
            .writes ("Error: No Applications key found").writes ("launcher_config.json refused: nested deeper than 16 levels"),
        Case ("DeepNestingInsideAnEntryRefusesTheFile")
            .config (R"({ "Applications": [ { "PID": 7, "Application": "apps/kiv", "Note": )" + std::string (20, '[')
                     + std::string (20, ']') + " } ] }")
            .program (kiv).atStart ("kiv8").writes ("Error: No Applications key found"),
        Case ("BracketsInTextAreNoNesting")
            .config (R"({ "Applications": [ { "PID": 7, "Application": "apps/kiv", "Note": ")" + std::string (40, '[') + R"(\\" } ] })")
            .program (kiv).atStart ("kiv8").starts (kiv),
        Case ("AProductIdPastSixtyFourBitsIsRefused").config (R"({ "Applications": [ { "PID": 18446744073709551623, "Application": "apps/kiv" } ] })")
            .program (kiv).atStart ("kiv8").thenPlug ("kiv8").writes ("Error: No Applications key found")
            .writes ("launcher_config.json refused: number literal too long").neverWrites ("Found Config PID: 7 App: apps/kiv"),
        usual ("AnOversizedFileIsRefused").config (configFor ({ { 7, "apps/kiv" } }) + std::string (300 * 1024, ' '))
            .atStart ("kiv8").writes ("Error: No Applications key found").writes ("launcher_config.json refused: larger than 262144 bytes"),
        usual ("ALongFileWithinTheLimitIsRead").config (configFor ({ { 7, "apps/kiv" } }) + std::string (200 * 1024, ' '))
            .atStart ("kiv8").starts (kiv),
        // Two values of one key are compared by the parser, text read as a number too; an
        // infinite number is no product id or anything else.
        Case ("DuplicateKeysAreRefused")
            .config (R"({ "Applications": [ { "PID": 7, "Application": "apps/kiv", "k": ["1e9999999999"], "k": [0.0] } ] })")
            .program (kiv).atStart ("kiv8").thenPlug ("kiv8").writes ("Error: No Applications key found")
            .writes ("launcher_config.json refused: duplicate key in an object").neverWrites ("Found Config PID: 7 App: apps/kiv"),
        Case ("ADuplicateApplicationsKeyIsRefused")
            .config (R"({ "Applications": [], "Applications": [ { "PID": 7, "Application": "apps/kiv" } ] })")
            .program (kiv).atStart ("kiv8").writes ("launcher_config.json refused: duplicate key in an object"),
        Case ("AnInfiniteNumberIsRefused")
            .config (R"({ "Applications": [ { "PID": 7, "Application": "apps/kiv", "Scale": 1e999 } ] })")
            .program (kiv).atStart ("kiv8").thenPlug ("kiv8").writes ("Error: No Applications key found")
            .writes ("launcher_config.json refused: number out of range"),
        Case ("EntriesWithExtraMembersCount").config (R"({ "Applications": [ { "PID": 7, "Application": "apps/kiv", "Note": 1 } ], "Other": 2 })")
            .program (kiv).atStart ("kiv8").starts (kiv),

        // Which application, and how it is started.
        Case ("AnAbsolutePathIsUsedUnchanged").config (configFor ({ { 7, "{top}/elsewhere/kiv" } })).program ("{top}/elsewhere/kiv")
            .atStart ("kiv8").starts ("{top}/elsewhere/kiv"),
        Case ("ARelativePathStartsFromTheLaunchersFolder").file ("{top}/launcher_config.json", configFor ({ { 7, "../shared/kiv" } }))
            .program ("{top}/shared/kiv").atStart ("kiv8").starts ("{dir}/../shared/kiv"),
        usual ("AMissingApplication").config (configFor ({ { 7, "apps/none" } })).atStart ("kiv8").thenPlug ("kiv8")
            .writes ("Failed to execute: {dir}/apps/none"),
        usual ("AFolderIsNoApplication").config (configFor ({ { 7, "apps" } })).atStart ("kiv8").writes ("Failed to execute: {dir}/apps"),
        usual ("AFailedStartIsReported").startsFail().atStart ("kiv8").starts (kiv).writes ("Failed to execute: " + kiv),
        usual ("AnEmptyPathStartsNothing").config (R"({ "Applications": [ { "PID": 7, "Application": "" }, { "PID": 7, "Application": "apps/kiv" } ] })")
            .thenPlug ("kiv8").neverWrites ("Failed to execute: {dir}/"),
        usual ("ArgumentsArriveUnchanged").atStart ("kiv8")
            .args ({ "two words", "it's \"quoted\"", "a;b", "$(touch {root}/pwned)", "`id`", "", "back\\slash" })
            .starts (kiv, { "two words", "it's \"quoted\"", "a;b", "$(touch {root}/pwned)", "`id`", "", "back\\slash" }),

        // Which devices start what.
        usual ("TwoEntriesForOnePidAnArrivalStartsTheFirst").config (configFor ({ { 7, "apps/a" }, { 7, "apps/b" } }))
            .program ("{dir}/apps/a").program ("{dir}/apps/b").args ({ "--x" }).thenPlug ("kiv8").starts ("{dir}/apps/a", { "--x" }),
        usual ("TwoEntriesForOnePidAStartStartsBoth").config (configFor ({ { 7, "apps/a" }, { 7, "apps/b" } }))
            .program ("{dir}/apps/a").program ("{dir}/apps/b").atStart ("kiv8").starts ("{dir}/apps/a").starts ("{dir}/apps/b"),
        usual ("TwoEntriesForOnePidAHandOverStartsBoth").config (configFor ({ { 7, "apps/a" }, { 7, "apps/b" } }))
            .program ("{dir}/apps/a").program ("{dir}/apps/b").atStart ("kiv8").thenHandOver ({ "-hide" })
            .starts ("{dir}/apps/a").starts ("{dir}/apps/b").starts ("{dir}/apps/a", { "-hide" }).starts ("{dir}/apps/b", { "-hide" }),
        usual ("TwoInterfacesOfOneModelAtStart").atStart ("kiv8").atStart ("kiv8").atStart ("kiv4").starts (kiv).starts (kiv),
        usual ("EntriesInConfigOrderForEachDevice").config (configFor ({ { 10, "apps/rack" }, { 7, "apps/kiv" } }))
            .program ("{dir}/apps/rack").atStart ("kiv8").atStart ("kiv16").starts ("{dir}/apps/rack").starts (kiv),
        usual ("AnUnknownProductIdOnlyLogsItsArrival").thenPlug ("kiv16").thenPlug ("kiv4").writes ("deviceAdded: 10").writes ("deviceAdded: 6")
            .neverWrites ("Failed to execute: {dir}/"),
        usual ("ArrivalsUseTheLaunchersOwnCommandLine").args ({ "--first" }).thenPlug ("kiv8", "A").thenHandOver ({ "--other" })
            .thenUnplug ("A").thenPlug ("kiv8")
            .starts (kiv, { "--first" }).starts (kiv, { "--other" }).starts (kiv, { "--first" }).writes ("deviceRemoved: 7"),
        usual ("TheConfigIsReadAgainAtEachArrival").program ("{dir}/apps/new").thenPlug ("kiv8")
            .thenConfig (configFor ({ { 7, "apps/new" } })).thenPlug ("kiv8").starts (kiv).starts ("{dir}/apps/new"),

        // Hand-overs and "-exitall".
        usual ("AHandOversCommandLineReachesTheApplications").atStart ("kiv8").args ({ "--first" })
            .thenHandOver ({ "--preset", "my preset.xml" })
            .starts (kiv, { "--first" }).starts (kiv, { "--preset", "my preset.xml" }).writes ("--preset \"my preset.xml\""),
        usual ("ExitAllAtStart").atStart ("kiv8").args ({ "-exitall" }).starts (kiv, { "-exitall" }).starts (kiv, { "-exitall" }).quits(),
        usual ("ExitAllAmongOtherArgumentsAtStart").atStart ("kiv8").args ({ "--x", "-exitall" })
            .starts (kiv, { "--x", "-exitall" }).starts (kiv, { "--x", "-exitall" }).quits(),
        usual ("ExitAllHandedOver").atStart ("kiv8").thenHandOver ({ "-exitall" })
            .starts (kiv).starts (kiv, { "-exitall" }).starts (kiv, { "-exitall" }).writes ("-exitall").quits(),
        usual ("ExitAllWithMoreHandedOverDoesNotQuit").atStart ("kiv8").thenHandOver ({ "-exitall", "--x" })
            .starts (kiv).starts (kiv, { "-exitall", "--x" }),
    };
}

// Runs one table row against a real application object. Only the last step is replaced: the
// recorder takes the place of starting a process, so a row can compare paths and arguments without
// running anything.
class LauncherTest : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        // The application object expects to be made by the framework's entry point.
        juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };

        // This only picks an unused name; the folder itself comes into being with the driver
        // folder created below it.
        root = juce::File::createTempFile ("kiv-launcher");
        // The launcher finds its driver package under its own folder.
        auto ini = launcherFolder().getChildFile ("driver/custom.ini");
        ASSERT_TRUE (ini.getParentDirectory().createDirectory());
        ASSERT_TRUE (juce::File (KIV_SIM_CUSTOM_INI).copyFileTo (ini));
        runtime = root.getChildFile ("run");
        // Has to follow the lines above, since mkdir makes a single level and needs root to exist.
        // With 0700 no one else can write to the folder, which the hand-over channel insists on.
        ASSERT_EQ (mkdir (runtime.getFullPathName().toRawUTF8(), 0700), 0);

        // The recorder is shared by the whole process and holds a pointer to this fixture, so
        // TearDown must take it out again.
        platform::ProcessStarter::setRecorder ([this] (const std::string& path, const std::vector<std::string>& arguments) {
            // The list has no lock; it relies on being filled on the same thread that reads it in
            // the test.
            EXPECT_TRUE (juce::MessageManager::getInstance()->isThisTheMessageThread());
            // Stored before the result is given, so a start that is made to fail appears in the
            // list as well.
            recorded.push_back ({ path, arguments });
            return GetParam().startResult;
        });
    }

    void TearDown() override
    {
        // Comes first, so that no later start can reach a fixture that is gone.
        platform::ProcessStarter::setRecorder ({});
        root.deleteRecursively();
    }

    // With root at /tmp/x, "{dir}/../shared/kiv" becomes "/tmp/x/top/launcher/../shared/kiv": the
    // dots are kept, as the launcher is expected to pass them on. Text without a placeholder comes
    // back unchanged.
    std::string expand (std::string text) const
    {
        const std::pair<std::string, juce::File> places[] = {
            { "{root}", root }, { "{top}", root.getChildFile ("top") }, { "{dir}", launcherFolder() }
        };
        // After each replacement the search begins again at the front, until the key is gone. It
        // ends because the inserted folder paths contain no placeholder themselves.
        for (auto& [key, folder] : places)
            for (size_t at; (at = text.find (key)) != std::string::npos;)
                text.replace (at, key.size(), folder.getFullPathName().toStdString());
        return text;
    }

    // Arguments may hold placeholders too, such as the {root} inside the touch command; empty
    // arguments stay in the list.
    std::vector<std::string> expand (const std::vector<std::string>& texts) const
    {
        std::vector<std::string> result;
        for (auto& t : texts)
            result.push_back (expand (t));
        return result;
    }

    // Lies two levels below root, so a search that goes on to the parent folder still stays inside
    // the test's own tree.
    juce::File launcherFolder() const { return root.getChildFile ("top/launcher"); }

    // Files come first and links last, so no file is written through a link that the same row asks
    // for.
    void layOut (const Case& c) const
    {
        for (auto& [path, content] : c.files)
        {
            juce::File file (expand (path));
            ASSERT_TRUE (file.getParentDirectory().createDirectory());
            ASSERT_TRUE (file.replaceWithText (expand (content)));
        }

        for (auto& path : c.programs)
        {
            juce::File file (expand (path));
            ASSERT_TRUE (file.getParentDirectory().createDirectory());
            // The script is never run, since the recorder takes the start; the file only has to
            // exist and be executable.
            ASSERT_TRUE (file.replaceWithText ("#!/bin/sh\n"));
            ASSERT_TRUE (file.setExecutePermission (true));
        }

        for (auto& path : c.fifos)
        {
            juce::File file (expand (path));
            ASSERT_TRUE (file.getParentDirectory().createDirectory());
            // Opening a FIFO for reading blocks until somebody writes to it, so a search that took
            // this for a configuration file would hang here.
            ASSERT_EQ (::mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);
        }

        for (auto& [path, target] : c.links)
        {
            juce::File link (expand (path));
            ASSERT_TRUE (link.getParentDirectory().createDirectory());
            // The target is expanded as well, so a link can point out of the launcher's folder or
            // back to it, as the loop row does. The second argument lets the link replace whatever
            // is at its path.
            ASSERT_TRUE (juce::File (expand (target)).createSymbolicLink (link, true));
        }
    }

    /** Runs the message loop until everything posted before this call has been handled. */
    static void drainMessages()
    {
        // Shared with the callback, because that may still run after a wait that gave up and left
        // this function.
        auto done = std::make_shared<bool> (false);
        // Posted messages are handled in order, so once this one has run, the earlier ones have
        // run too.
        juce::MessageManager::callAsync ([done] { *done = true; });
        ASSERT_TRUE (runMessageLoopUntil ([done] { return *done; }));
    }

    size_t countLinesStartingWith (const std::string& prefix) const
    {
        size_t n = 0;
        // rfind with position 0 can only match at the start of the line, so "deviceAdded: 7"
        // counts for "deviceAdded: ", while a line that has those words further on does not.
        for (auto& line : capture.lines())
            if (line.rfind (prefix, 0) == 0)
                ++n;
        return n;
    }

    juce::File root, runtime;
    testsupport::SimulatedInterfaces sim;
    testsupport::DebugCapture capture;
    // Holds the starts in the order the launcher asked for them, across startup, arrivals and
    // hand-overs.
    std::vector<Start> recorded;
};
} // namespace

TEST_P (LauncherTest, Case)
{
    const auto& c = GetParam();
    layOut (c);

    // These interfaces are there before the application object is made, so the launcher meets them
    // at startup and not as arrivals.
    for (auto& model : c.pluggedAtStart)
        ASSERT_FALSE (sim.plug (model).empty());

    // Declared before the application, so the counter outlives the quit callback that refers to
    // it.
    int quitRequests = 0;
    launcher::Application::Options options;
    options.folder = launcherFolder();
    options.handoverFolder = runtime;
    // Counting takes the place of quitting, so the steps and checks can go on after a request.
    options.quit = [&] { ++quitRequests; };

    launcher::Application app (options);
    juce::StringArray arguments;
    // The table's text is UTF-8, while a juce::String made straight from a char pointer expects
    // plain ASCII.
    for (auto& a : expand (c.arguments))
        arguments.add (juce::String::fromUTF8 (a.c_str()));
    app.initialise (arguments);

    // Only interfaces plugged in or out by steps are counted. The waits below therefore also rely
    // on the launcher writing no deviceAdded line for those present at startup: with one present
    // and one plugged in, the count must be 1, not 2.
    size_t added = 0, removed = 0;
    for (auto& step : c.steps)
    {
        switch (step.kind)
        {
            case Step::plug:
                ASSERT_FALSE (sim.plug (step.model, step.serial).empty());
                ++added;
                // Waiting here keeps the steps in order: a configuration written by the next step
                // must not be there before the launcher has noticed this arrival.
                ASSERT_TRUE (runMessageLoopUntil ([&] { return countLinesStartingWith ("deviceAdded: ") == added; }));
                break;

            case Step::unplug:
                // Works by serial, so the row must have plugged this interface in with one.
                ASSERT_TRUE (sim.unplug (step.serial));
                ++removed;
                ASSERT_TRUE (runMessageLoopUntil ([&] { return countLinesStartingWith ("deviceRemoved: ") == removed; }));
                break;

            case Step::handOver:
            {
                juce::StringArray handed;
                for (auto& a : step.arguments)
                    handed.add (juce::String::fromUTF8 (a.c_str()));
                // Uses the launcher's own channel name and folder, which is how a second launcher
                // would find the running one. The claim has to fail first, as proof that the
                // application holds the lock.
                platform::HandoverChannel second (launcher::Application::handoverName, runtime);
                ASSERT_EQ (second.claim ({}), platform::HandoverChannel::Claim::otherInstance);
                ASSERT_TRUE (second.handOver (handed));
                // A successful hand-over only means that the arguments were accepted; they are
                // acted on in the message loop, which has to run before the next step.
                drainMessages();
                break;
            }

            case Step::writeFile:
                // Nothing is waited for, since the new text takes effect only when the launcher
                // next reads the file, at an arrival for example.
                ASSERT_TRUE (launcherFolder().getChildFile ("launcher_config.json").replaceWithText (expand (step.arguments[0])));
                break;
        }
    }

    // Anything late or extra would show up here.
    testsupport::runMessageLoopFor (100);

    std::vector<Start> expected;
    for (auto& s : c.expectedStarts)
        expected.push_back ({ expand (s.path), expand (s.arguments) });
    // Compares number, order, paths and arguments at once; with an empty expected list, a single
    // start fails the case.
    EXPECT_EQ (recorded, expected);

    for (auto& line : c.lines)
        EXPECT_TRUE (capture.contains (expand (line))) << "missing: " << expand (line);
    // Checks every forbidden text against every captured line; a result of 0 from rfind means that
    // the line begins with it.
    for (auto& line : c.absentLines)
        for (auto& written : capture.lines())
            EXPECT_NE (written.rfind (expand (line), 0), 0u) << "written: " << written;

    // Only whether a quit was requested counts, not how often.
    EXPECT_EQ (quitRequests > 0, c.expectQuit);

    // Called by hand, as the framework's entry point that would do it is not in use. The capture
    // must still be listening, since the line it writes is checked next.
    app.shutdown();
    EXPECT_TRUE (capture.contains ("Shutdown called"));
}

// Uses the row's name in place of its index, so a single case can be picked with a filter such as
// Table/LauncherTest.Case/ExitAllAtStart.
INSTANTIATE_TEST_SUITE_P (Table, LauncherTest, ::testing::ValuesIn (cases()),
                          [] (const ::testing::TestParamInfo<Case>& param) { return param.param.name; });
