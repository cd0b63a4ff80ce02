/*
 * Runs real probe programs through ProcessStarter::start and checks the results from outside the
 * process. The fixture names a fresh folder in an environment variable, the started probe leaves
 * its records there, and ProbeFolder reads them back once waitForRuns sees enough of them. Child
 * state is checked with waitpid and /proc, so the tests need Linux and a test process with no
 * other children. The last test swaps the real start for a recorder, which is global to
 * ProcessStarter and has to be removed again.
 */
#include "platform/ProcessStarter.h"
#include "tests/launcher/ProbeFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using platform::ProcessStarter;

namespace
{
class ProcessStarterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // createTempFile only picks an unused name, so the directory still has to be made.
        root = juce::File::createTempFile ("kiv-starter");
        root.createDirectory();
        probes = std::make_unique<launchertest::ProbeFolder> (root.getChildFile ("out"));
        ::setenv ("KIV_LAUNCHER_PROBE_DIR", probes->getFolder().getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        ::unsetenv ("KIV_LAUNCHER_PROBE_DIR");
        root.deleteRecursively();
    }

    juce::File root;
    std::unique_ptr<launchertest::ProbeFolder> probes;
};

/** Whether the process has ended: gone, or a zombie that nobody has reaped yet. */
bool hasEnded (int pid)
{
    std::ifstream stat ("/proc/" + std::to_string (pid) + "/stat");
    std::string line;
    if (! std::getline (stat, line))
        return true;
    // The command name stands in parentheses and may itself contain some, so the state is looked
    // for after the last one: "42 (a) b) Z 1" yields ") Z", a zombie.
    const auto close = line.rfind (')');
    return close == std::string::npos || line.compare (close, 3, ") Z") == 0;
}

/** Bounded only against a hang. */
bool waitUntil (const std::function<bool()>& condition)
{
    // 6000 rounds of 10 ms give about 60 seconds, plus the time the condition itself takes.
    for (int i = 0; i < 6000; ++i)
    {
        if (condition())
            return true;
        juce::Thread::sleep (10);
    }
    return condition();
}
} // namespace

TEST_F (ProcessStarterTest, ArgumentsArriveAsOneArrayWithoutAShell)
{
    const auto marker = root.getChildFile ("ran-by-a-shell").getFullPathName().toStdString();
    const std::vector<std::string> arguments {
        "two words", "", "it's \"quoted\"", "a;b", "$(touch " + marker + ")", "`touch " + marker + "`",
        "a && touch " + marker, "line\nbreak", "*", "~", "--preset", "Ünïcödé"
    };

    int error = -1;
    ASSERT_TRUE (ProcessStarter::start (KIV_LAUNCHER_PROBE, arguments, &error));
    ASSERT_TRUE (probes->waitForRuns (1));

    // Records are split at zero bytes, so the empty argument and the one with a line break can be
    // compared exactly.
    EXPECT_EQ (probes->runs()[0].arguments, arguments);
    EXPECT_FALSE (juce::File (marker).exists());
}

TEST_F (ProcessStarterTest, TheStartedProgramInheritsOnlyTheStandardDescriptors)
{
    // A descriptor of the caller's without close-on-exec, like a lock a program forgot to mark.
    const int leaked = open (root.getFullPathName().toRawUTF8(), O_RDONLY);
    ASSERT_GE (leaked, 3);

    ASSERT_TRUE (ProcessStarter::start (KIV_LAUNCHER_PROBE, {}));
    ASSERT_TRUE (probes->waitForRuns (1));
    // Closed only after the run is complete, so the descriptor was open throughout the start.
    close (leaked);

    EXPECT_EQ (probes->runs()[0].descriptors, (std::vector<int> { 0, 1, 2 }));
}

TEST_F (ProcessStarterTest, LeavesNoChildToReap)
{
    ASSERT_TRUE (ProcessStarter::start (KIV_LAUNCHER_PROBE, { "x" }));
    ASSERT_TRUE (probes->waitForRuns (1));

    // Only the intermediate process was ours, and it has been reaped already.
    int status = 0;
    // With WNOHANG a running child would give 0 and an unreaped one its pid; -1 with ECHILD means
    // there is no child at all.
    EXPECT_EQ (waitpid (-1, &status, WNOHANG), -1);
    EXPECT_EQ (errno, ECHILD);
}

TEST_F (ProcessStarterTest, ReportsWhatCannotBeExecuted)
{
    auto notExecutable = root.getChildFile ("plain.txt");
    notExecutable.replaceWithText ("#!/bin/sh\nexit 0\n");

    struct Case
    {
        std::string path;
        int error;
    } cases[] = {
        { root.getChildFile ("missing").getFullPathName().toStdString(), ENOENT },
        { notExecutable.getFullPathName().toStdString(), EACCES },
        { root.getFullPathName().toStdString(), EACCES },
        { "", ENOENT },
    };

    for (auto& c : cases)
    {
        int error = 0;
        EXPECT_FALSE (ProcessStarter::start (c.path, {}, &error)) << c.path;
        EXPECT_EQ (error, c.error) << c.path;
    }

    int status = 0;
    EXPECT_EQ (waitpid (-1, &status, WNOHANG), -1) << "a failed start is reaped too";
}

TEST_F (ProcessStarterTest, AChildIsKilledWhenItsCallerIsKilled)
{
    // The caller, a program of its own, starts a long sleep as its child and tells its pid.
    int out[2];
    // Close-on-exec keeps both pipe ends out of the caller, except for the copy that adddup2 makes
    // as its standard output.
    ASSERT_EQ (pipe2 (out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, out[1], 1);
    const char* argv[] = { KIV_CHILD_STARTER_PROBE, "/bin/sleep", "600", nullptr };
    pid_t caller = -1;
    const auto spawned = posix_spawn (&caller, argv[0], &actions, nullptr, const_cast<char**> (argv), environ);
    posix_spawn_file_actions_destroy (&actions);
    // While this copy of the write end stayed open, the read loop below could not see end of file.
    close (out[1]);
    ASSERT_EQ (spawned, 0);

    std::string line;
    char c = 0;
    pollfd readable { out[0], POLLIN, 0 };
    while (poll (&readable, 1, 60000) == 1 && read (out[0], &c, 1) == 1 && c != '\n')
        line += c;
    close (out[0]);
    // Empty or non-numeric output becomes 0, which the next assertion rejects.
    const int child = std::atoi (line.c_str());
    ASSERT_GT (child, 0) << "the caller did not start its child";
    EXPECT_FALSE (hasEnded (child));

    kill (caller, SIGKILL);
    // Reaps the caller only; its child is not ours to wait for, hence the polling of /proc.
    waitpid (caller, nullptr, 0);

    EXPECT_TRUE (waitUntil ([child] { return hasEnded (child); })) << "the child outlived its caller";
    if (! hasEnded (child))
        kill (child, SIGKILL);
}

TEST_F (ProcessStarterTest, ARecorderReceivesTheRequestInsteadOfAStart)
{
    std::vector<std::pair<std::string, std::vector<std::string>>> recorded;
    ProcessStarter::setRecorder ([&] (const std::string& path, const std::vector<std::string>& arguments) {
        recorded.emplace_back (path, arguments);
        return false;
    });

    EXPECT_FALSE (ProcessStarter::start (KIV_LAUNCHER_PROBE, { "a b" }));
    // The recorder refers to the local vector, so it must be gone before the test returns.
    ProcessStarter::setRecorder ({});

    ASSERT_EQ (recorded.size(), 1u);
    EXPECT_EQ (recorded[0].first, KIV_LAUNCHER_PROBE);
    EXPECT_EQ (recorded[0].second, (std::vector<std::string> { "a b" }));
    // Gives a probe started by mistake time to leave a record.
    juce::Thread::sleep (100);
    EXPECT_TRUE (probes->runs().empty());
}
