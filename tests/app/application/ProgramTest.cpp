// The program itself, started as the launcher starts it, in processes of its own.
#include "platform/handover/HandoverChannel.h"
#include "tests/app/application/ApplicationTestSupport.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstring>
#include <fstream>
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

/** The mapped top-level windows titled exactly so whose process (the windows' _NET_WM_PID)
    passes the test: the test cases share one display. */
int mappedWindowsTitled (const char* title, const std::function<bool (long pid)>& isOurs)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return -1;

    const auto pidAtom = XInternAtom (display, "_NET_WM_PID", True);
    auto ownerOf = [&] (Window window) -> long
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        long owner = -1;
        if (pidAtom != 0
            && XGetWindowProperty (display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) == Success
            && data != nullptr && items == 1)
            owner = (long) *reinterpret_cast<unsigned long*> (data);
        if (data != nullptr)
            XFree (data);
        return owner;
    };

    int count = 0;
    std::function<void (Window, int)> visit = [&] (Window window, int depth)
    {
        XWindowAttributes attributes {};
        XTextProperty name {};
        if (XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable
            && XGetWMName (display, window, &name) != 0 && name.value != nullptr)
        {
            // The name's bytes (UTF-8 or Latin-1: the titles here are plain ASCII).
            const std::string text (reinterpret_cast<const char*> (name.value), name.nitems);
            count += text == title && isOurs (ownerOf (window)) ? 1 : 0;
        }
        if (name.value != nullptr)
            XFree (name.value);

        // Without a window manager the program's windows are the root's children; with one,
        // its frames' children.
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (depth < 2 && XQueryTree (display, window, &root, &parent, &children, &n) != 0)
        {
            for (unsigned int i = 0; i < n; ++i)
                visit (children[i], depth + 1);
            if (children != nullptr)
                XFree (children);
        }
    };
    visit (DefaultRootWindow (display), 0);
    XCloseDisplay (display);
    return count;
}

int mappedWindowsTitled (const char* title, pid_t pid)
{
    return mappedWindowsTitled (title, [pid] (long owner) { return owner == (long) pid; });
}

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

    /** "window-open" of the product's stored window 0; -1 when none is stored. */
    static int storedMainWindowOpen (const juce::String& product)
    {
        auto gui = PresetStore::loadStateGui (productNamed (product));
        if (gui == nullptr || gui->getChildByName ("windows") == nullptr)
            return -1;
        for (auto* w : gui->getChildByName ("windows")->getChildWithTagNameIterator ("window"))
            if (w->getIntAttribute ("id", -1) == 0)
                return w->getIntAttribute ("window-open", -1);
        return -1;
    }

    PrivateUserFolders folders;
    SimulatedInterfaces sim;
};

TEST_F (ProgramRun, ASecondStartHandsItsCommandLineOverAndEnds)
{
    sim.plug ("kiv8");
    auto first = startFirst();

    EXPECT_EQ (startSecond ({}), 0);
    EXPECT_TRUE (first->waitForOutput ("Another instance started: \n")) << first->output();

    // Without a notification area the main window is open; "-hide" saves (the window stored
    // as open, to come back at the next start) and closes it.
    EXPECT_TRUE (runUntil ([&] { return mappedWindowsTitled ("KIV", first->pid) == 1; }));
    EXPECT_EQ (startSecond ({ "-hide" }), 0);
    EXPECT_TRUE (first->waitForOutput ("Another instance started: -hide\n")) << first->output();
    EXPECT_TRUE (runUntil ([&] { return storedMainWindowOpen ("KIV 8") == 1; }));
    EXPECT_TRUE (runUntil ([&] { return mappedWindowsTitled ("KIV", first->pid) == 0; }));

    // Not the whole line: the windows are restored and the program runs on.
    EXPECT_EQ (startSecond ({ "-hide", "-exitall" }), 0);
    EXPECT_TRUE (first->waitForOutput ("Another instance started: -hide -exitall")) << first->output();
    EXPECT_TRUE (runUntil ([&] { return mappedWindowsTitled ("KIV", first->pid) == 1; }));
    EXPECT_TRUE (first->isRunning());

    EXPECT_EQ (startSecond ({ "-exitall" }), 0);
    EXPECT_EQ (first->waitForExit(), 0) << first->output();
    EXPECT_TRUE (stateSaved());
    EXPECT_EQ (storedMainWindowOpen ("KIV 8"), 1);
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
    // The program's pid is not known here (the launcher starts it detached): it is the one
    // with this test's hand-over folder.
    const auto ourRuntime = "XDG_RUNTIME_DIR=" + folders.runtime().getFullPathName();
    EXPECT_TRUE (runUntil ([&] {
        return mappedWindowsTitled ("KIV", [&] (long owner) {
            // /proc files report no size: read to the end.
            std::ifstream variables ("/proc/" + std::to_string (owner) + "/environ");
            std::string entry;
            while (std::getline (variables, entry, '\0'))
                if (entry == ourRuntime.toStdString())
                    return true;
            return false;
        }) == 1;
    }));

    sim.unplug (serial);
    EXPECT_TRUE (runUntil ([&] { return ! socket.exists(); })) << launcher.output();
    EXPECT_TRUE (runUntil ([&] { return PresetStore::loadStateDeviceSettings (productNamed ("KIV 16")) != nullptr; }));
    EXPECT_EQ (storedMainWindowOpen ("KIV 16"), 1);
}

/** First runs: no stored state, so the registration page opens on connection. Each run has
    folders of its own; a KIV 16 is plugged in before the start. */
struct FirstRun : ::testing::Test
{
    struct Run
    {
        PrivateUserFolders folders;
        std::unique_ptr<Program> program;
        std::string serial;

        juce::String output() const { return program->output(); }
        bool handoverFree() const { return ! platform::HandoverChannel ("kiv", folders.runtime()).getSocketFile().exists(); }
    };

    std::unique_ptr<Run> start()
    {
        auto run = std::make_unique<Run>();
        run->serial = sim.plug ("kiv16");
        run->program = std::make_unique<Program> (juce::StringArray(), run->folders.root.getChildFile ("run.log"));
        return run;
    }

    /** Until the window titled so of the run's program shows (or the program has ended). */
    static bool waitForWindow (Run& run, const char* title)
    {
        return ProgramRun::runUntil ([&] {
            return mappedWindowsTitled (title, run.program->pid) == 1 || ! run.program->isRunning();
        }) && run.program->isRunning();
    }

    /** The run ended with 0 within 10 s, its state saved, its browser engine ended, and a new
        start in the same folders works (the hand-over is free: it ends at once with 0). */
    void expectCleanEnd (Run& run)
    {
        EXPECT_EQ (run.program->waitForExit (10000), 0) << run.output();
        EXPECT_TRUE (PresetStore::loadStateDeviceSettings (productNamed ("KIV 16")) != nullptr);
        EXPECT_EQ (engineProcessesOf (run), 0);
        EXPECT_TRUE (run.handoverFree());

        sim.unplug (run.serial);
        Program next ({ "-exitall" }, run.folders.root.getChildFile ("next.log"));
        EXPECT_EQ (next.waitForExit (10000), 0) << next.output();
    }

    /** Browser engines (the program started again for WebKit) left from this run. */
    static int engineProcessesOf (Run& run)
    {
        const auto ourRuntime = ("XDG_RUNTIME_DIR=" + run.folders.runtime().getFullPathName()).toStdString();
        int count = 0;
        for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
        {
            std::ifstream commandLine (entry.getChildFile ("cmdline").getFullPathName().toStdString());
            std::string argument, all;
            while (std::getline (commandLine, argument, '\0'))
                all += argument + " ";
            if (all.find ("--juce-gtkwebkitfork-child") == std::string::npos)
                continue;

            std::ifstream variables (entry.getChildFile ("environ").getFullPathName().toStdString());
            std::string variable;
            while (std::getline (variables, variable, '\0'))
                count += variable == ourRuntime ? 1 : 0;
        }
        return count;
    }

    SimulatedInterfaces sim;
};

TEST_F (FirstRun, UnpluggingAsSoonAsTheWindowShowsEndsTheProgramEveryTime)
{
    for (int i = 0; i < 20; ++i)
    {
        SCOPED_TRACE ("run " + std::to_string (i + 1));
        auto run = start();
        ASSERT_TRUE (waitForWindow (*run, "KIV")) << run->output();

        sim.unplug (run->serial);
        expectCleanEnd (*run);
        if (HasFailure())
            break;
    }
}

TEST_F (FirstRun, EveryQuitWithTheRegistrationPageOpenEndsTheProgramAndItsBrowser)
{
    for (const auto* way : { "SIGTERM", "-exitall", "SIGTERM", "-exitall", "SIGTERM", "-exitall" })
    {
        SCOPED_TRACE (way);
        auto run = start();
        ASSERT_TRUE (waitForWindow (*run, "Register Product Dialogue")) << run->output();

        if (juce::String (way) == "SIGTERM")
        {
            run->program->signal (SIGTERM);
        }
        else
        {
            Program second ({ way }, run->folders.root.getChildFile ("second.log"));
            EXPECT_EQ (second.waitForExit (10000), 0) << second.output();
        }

        expectCleanEnd (*run);
        if (HasFailure())
            break;
    }
}

TEST_F (ProgramRun, SigtermIsIgnoredWhileABoxShows)
{
    // The firmware gate's box stays until someone answers it.
    sim.plug ("kiv4", {}, 322);
    auto first = startFirst();
    ASSERT_TRUE (first->waitForOutput ("Num Connected Devices: 1"));
    // The box is modal before it is mapped: once it shows, the program is in its modal loop.
    ASSERT_TRUE (runUntil ([&] { return mappedWindowsTitled ("Firmware Update Required", first->pid) == 1; }))
        << first->output();

    first->signal (SIGTERM);
    EXPECT_TRUE (first->waitForOutput ("Quit request ignored while a dialog is open")) << first->output();
    EXPECT_TRUE (first->isRunning());
}
} // namespace
