// The program itself, started as the launcher starts it, in processes of its own.
#include "platform/handover/HandoverChannel.h"
#include "tests/app/application/ApplicationTestSupport.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using namespace testsupport;

namespace
{
/** One run of build/bin/kiv with the test's environment, its output in a file. */
class Program
{
public:
    Program (const juce::StringArray& arguments, const juce::File& logFile, const char* name = "kiv")
        : log (logFile)
    {
        const auto path = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getSiblingFile (name).getFullPathName();
        std::vector<std::string> strings { path.toStdString() };
        for (auto& a : arguments)
            strings.push_back (a.toStdString());
        std::vector<char*> argv;
        for (auto& s : strings)
            argv.push_back (s.data());
        argv.push_back (nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init (&actions);
        posix_spawn_file_actions_addopen (&actions, 1, log.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2 (&actions, 1, 2);
        if (posix_spawn (&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy (&actions);
    }

    ~Program()
    {
        if (pid > 0 && ! exited)
        {
            ::kill (pid, SIGKILL);
            ::waitpid (pid, nullptr, 0);
        }
    }

    /** The exit code, or -1 when it has not ended within the time. */
    int waitForExit (int timeoutMs = 20000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! exited && juce::Time::getMillisecondCounter() < end)
        {
            int status = 0;
            if (::waitpid (pid, &status, WNOHANG) == pid)
            {
                exited = true;
                code = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
                break;
            }
            juce::Thread::sleep (20);
        }
        return exited ? code : -1;
    }

    bool isRunning() { return waitForExit (0) == -1; }
    void signal (int number) const { ::kill (pid, number); }
    juce::String output() const { return log.loadFileAsString(); }

    bool waitForOutput (const juce::String& text, int timeoutMs = 20000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (juce::Time::getMillisecondCounter() < end)
        {
            if (output().contains (text))
                return true;
            if (! isRunning())
                return output().contains (text);
            juce::Thread::sleep (20);
        }
        return false;
    }

    pid_t pid = -1;

private:
    juce::File log;
    bool exited = false;
    int code = -1;
};

struct ProgramRun : ::testing::Test
{
    ProgramRun()
    {
        for (auto* name : { "KIV 8", "KIV 4", "KIV 16" })
            storeGui (name, "<gui show-product-reg=\"0\"><windows/></gui>");
    }

    /** The first start, once it listens for later ones. */
    std::unique_ptr<Program> startFirst (const juce::StringArray& arguments = {})
    {
        auto program = std::make_unique<Program> (arguments, folders.root.getChildFile ("first.log"));
        const auto socket = platform::HandoverChannel ("kiv", folders.runtime()).getSocketFile();
        EXPECT_TRUE (runUntil ([&] { return socket.exists() || ! program->isRunning(); })) << program->output();
        EXPECT_TRUE (program->isRunning()) << program->output();
        return program;
    }

    int startSecond (const juce::StringArray& arguments)
    {
        Program second (arguments, folders.root.getChildFile ("second.log"));
        return second.waitForExit();
    }

    static bool runUntil (const std::function<bool()>& condition, int timeoutMs = 20000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            juce::Thread::sleep (20);
        }
        return true;
    }

    bool stateSaved() const { return PresetStore::loadStateDeviceSettings (productNamed ("KIV 8")) != nullptr; }

    PrivateUserFolders folders;
    SimulatedInterfaces sim;
};

TEST_F (ProgramRun, ASecondStartHandsItsCommandLineOverAndEnds)
{
    sim.plug ("kiv8");
    auto first = startFirst();

    EXPECT_EQ (startSecond ({}), 0);
    EXPECT_TRUE (first->waitForOutput ("Another instance started: \n")) << first->output();

    EXPECT_EQ (startSecond ({ "-hide" }), 0);
    EXPECT_TRUE (first->waitForOutput ("Another instance started: -hide\n")) << first->output();

    // Not the whole line: the windows are restored and the program runs on.
    EXPECT_EQ (startSecond ({ "-hide", "-exitall" }), 0);
    EXPECT_TRUE (first->waitForOutput ("Another instance started: -hide -exitall")) << first->output();
    EXPECT_TRUE (first->isRunning());

    EXPECT_EQ (startSecond ({ "-exitall" }), 0);
    EXPECT_EQ (first->waitForExit(), 0) << first->output();
    EXPECT_TRUE (stateSaved());
}

TEST_F (ProgramRun, UnpluggingEndsTheProgramWithTheStateSaved)
{
    const auto serial = sim.plug ("kiv8");
    auto first = startFirst();
    ASSERT_TRUE (first->waitForOutput ("48000"));   // the clock has been read: connected

    sim.unplug (serial);
    EXPECT_EQ (first->waitForExit(), 0) << first->output();
    EXPECT_TRUE (stateSaved());
}

TEST_F (ProgramRun, SigtermEndsTheProgramWithTheStateSaved)
{
    sim.plug ("kiv8");
    auto first = startFirst();
    ASSERT_TRUE (first->waitForOutput ("48000"));

    first->signal (SIGTERM);
    EXPECT_EQ (first->waitForExit(), 0) << first->output();
    EXPECT_TRUE (stateSaved());
}

TEST_F (ProgramRun, TheLauncherStartsTheProgramAndUnpluggingEndsIt)
{
    const auto serial = sim.plug ("kiv16");
    Program launcher ({}, folders.root.getChildFile ("launcher.log"), "tessmar-app-launcher");

    // The launcher starts the program detached; its hand-over socket shows that it runs.
    const auto socket = platform::HandoverChannel ("kiv", folders.runtime()).getSocketFile();
    ASSERT_TRUE (runUntil ([&] { return socket.exists(); })) << launcher.output();
    EXPECT_TRUE (launcher.isRunning());
    // The program shares the launcher's output: connected once the clock has been read.
    ASSERT_TRUE (launcher.waitForOutput ("48000")) << launcher.output();

    sim.unplug (serial);
    EXPECT_TRUE (runUntil ([&] { return ! socket.exists(); })) << launcher.output();
    EXPECT_TRUE (runUntil ([&] { return PresetStore::loadStateDeviceSettings (productNamed ("KIV 16")) != nullptr; }));
}

TEST_F (ProgramRun, SigtermIsIgnoredWhileABoxShows)
{
    // The firmware gate's box stays until someone answers it.
    sim.plug ("kiv4", {}, 322);
    auto first = startFirst();
    ASSERT_TRUE (first->waitForOutput ("Num Connected Devices: 1"));
    juce::Thread::sleep (500);

    first->signal (SIGTERM);
    EXPECT_TRUE (first->waitForOutput ("Quit request ignored while a dialog is open")) << first->output();
    EXPECT_TRUE (first->isRunning());
}
} // namespace
