// The launcher program itself, started as a user would: it binds the simulated driver from
// its own folder, starts the configured program for the interfaces present and arriving,
// takes the command lines of later starts, and ends on "-exitall".

#include "tests/launcher/ProbeFolder.h"
#include "tests/support/SimulatedInterfaces.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace
{
// Lays out a whole installation below one temporary root: the launcher with its driver file, probe
// and configuration in top/launcher, the runtime folder in run and the probe's records in out.
class LauncherProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = juce::File::createTempFile ("kiv-launcher-program");
        folder = root.getChildFile ("top/launcher");
        ASSERT_TRUE (folder.createDirectory());

        program = folder.getChildFile ("tessmar-app-launcher");
        // A copy is run, not the built program itself, because the launcher looks for its driver
        // and configuration from the folder it lies in.
        ASSERT_TRUE (juce::File (KIV_LAUNCHER_PROGRAM).copyFileTo (program));
        ASSERT_TRUE (program.setExecutePermission (true));

        auto probe = folder.getChildFile ("probe/launcher_probe");
        ASSERT_TRUE (probe.getParentDirectory().createDirectory());
        ASSERT_TRUE (juce::File (KIV_LAUNCHER_PROBE).copyFileTo (probe));
        ASSERT_TRUE (probe.setExecutePermission (true));

        auto ini = folder.getChildFile ("driver/custom.ini");
        ASSERT_TRUE (ini.getParentDirectory().createDirectory());
        ASSERT_TRUE (juce::File (KIV_SIM_CUSTOM_INI).copyFileTo (ini));

        // Product id 7 is the KIV 8 plugged in below, and the relative path starts from the
        // launcher's folder.
        ASSERT_TRUE (folder.getChildFile ("launcher_config.json")
                         .replaceWithText (R"({ "Applications": [ { "PID": 7, "Application": "probe/launcher_probe" } ] })"));

        const auto runtime = root.getChildFile ("run");
        // mkdir makes one level only, which is enough because root already exists by now. Mode
        // 0700 matters: the hand-over channel refuses a folder that others can write to.
        ASSERT_EQ (mkdir (runtime.getFullPathName().toRawUTF8(), 0700), 0);
        // The variables set next reach the launcher, and through it the probe, because child
        // processes inherit this process's environment.
        probes = std::make_unique<launchertest::ProbeFolder> (root.getChildFile ("out"));

        ::setenv ("XDG_RUNTIME_DIR", runtime.getFullPathName().toRawUTF8(), 1);
        ::setenv ("KIV_REGISTRY_FILE", KIV_SIM_REGISTRY, 1);
        ::setenv ("KIV_LAUNCHER_PROBE_DIR", probes->getFolder().getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        // A failed assertion can leave a launcher running; it has to end before its folder is
        // deleted.
        for (auto* p : { &running, &second })
            if (p->isRunning())
                p->kill();

        ::unsetenv ("KIV_LAUNCHER_PROBE_DIR");
        root.deleteRecursively();
    }

    // The program's path becomes the first element, as ChildProcess expects; the list is taken by
    // value, so the caller's stays as it was.
    juce::StringArray launcherWith (juce::StringArray arguments) const
    {
        arguments.insert (0, program.getFullPathName());
        return arguments;
    }

    static std::vector<std::string> toStd (const juce::StringArray& a)
    {
        std::vector<std::string> result;
        for (auto& s : a)
            result.push_back (s.toStdString());
        return result;
    }

    juce::File root, folder, program;
    std::unique_ptr<launchertest::ProbeFolder> probes;
    testsupport::SimulatedInterfaces sim;
    // Members and not locals, so that TearDown can still reach them when a test stops halfway.
    juce::ChildProcess running, second;
};
} // namespace

TEST_F (LauncherProgramTest, StartsTheConfiguredProgramWithItsCommandLineAndEndsOnExitAll)
{
    // The framework's child process drops empty arguments, so none is given here.
    const juce::StringArray own { "two words", "it's \"quoted\"", "a;b", "$(touch " + root.getFullPathName() + "/pwned)", "`id`" };
    const juce::StringArray handed { "--preset", "my preset.xml" };

    // Plugged in before the launcher starts, so the first run comes from the interfaces found at
    // startup, not from an arrival.
    sim.plug ("kiv8", "E2E-1");
    ASSERT_TRUE (running.start (launcherWith (own)));
    // The counts given to waitForRuns add up over the test: 1 at startup, 2 after the arrival, 4
    // after the hand-over, 8 after "-exitall".
    ASSERT_TRUE (probes->waitForRuns (1)) << running.readAllProcessOutput();

    // Plugged in from another process, as a user would with the tool.
    juce::ChildProcess tool;
    ASSERT_TRUE (tool.start (juce::StringArray { KIV_SIM_TOOL, "plug", "kiv8", "--serial", "E2E-2" }));
    ASSERT_TRUE (tool.waitForProcessToFinish (10000));
    ASSERT_TRUE (probes->waitForRuns (2));

    // A second start hands its command line over and ends; both interfaces get a start.
    ASSERT_TRUE (second.start (launcherWith (handed)));
    ASSERT_TRUE (second.waitForProcessToFinish (10000));
    EXPECT_EQ (second.getExitCode(), 0u);
    // One start for each of the two interfaces: 2 + 2 = 4.
    ASSERT_TRUE (probes->waitForRuns (4));
    EXPECT_TRUE (running.isRunning());

    juce::ChildProcess exitAll;
    ASSERT_TRUE (exitAll.start (launcherWith ({ "-exitall" })));
    ASSERT_TRUE (exitAll.waitForProcessToFinish (10000));
    ASSERT_TRUE (running.waitForProcessToFinish (10000)) << "the running launcher quits on a handed-over -exitall";
    EXPECT_EQ (running.getExitCode(), 0u);
    // A lone "-exitall" starts the program twice for each interface, so two interfaces add 4 to
    // the 4 before.
    ASSERT_TRUE (probes->waitForRuns (8));

    std::vector<std::vector<std::string>> expected {
        toStd (own), toStd (own), toStd (handed), toStd (handed), { "-exitall" }, { "-exitall" }, { "-exitall" }, { "-exitall" }
    };
    // The probes are separate processes that finish in no fixed order, so both lists are compared
    // sorted; this counts on runs() giving its records in the same order.
    std::sort (expected.begin(), expected.end());

    const auto runs = probes->runs();
    // Must stop the test on a mismatch, since the loop below uses one index for both lists.
    ASSERT_EQ (runs.size(), expected.size());
    for (size_t i = 0; i < runs.size(); ++i)
    {
        EXPECT_EQ (runs[i].arguments, expected[i]);
        // Only standard input, output and error may be open in a started program.
        EXPECT_EQ (runs[i].descriptors, (std::vector<int> { 0, 1, 2 })) << "the launcher's lock and sockets stay with it";
    }

    // The launcher's own command line contains a touch of this file; it would exist if a shell had
    // expanded the argument on the way.
    EXPECT_FALSE (root.getChildFile ("pwned").exists());
    EXPECT_FALSE (root.getChildFile ("run/tessmar-app-launcher.socket").exists());
}
