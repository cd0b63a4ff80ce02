// The program itself, started as the launcher starts it, in processes of its own.
#include "platform/handover/HandoverChannel.h"
#include "tests/app/application/ApplicationTestSupport.h"
#include "tests/app/shell/FakeTrayManager.h"
#include "tests/support/ScopedOnDesktop.h"
#include "tests/app/update/FeedServer.h"
#include "tests/support/FirmwareImageBuilder.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <array>
#include <csignal>
#include <cstring>
#include <fstream>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using namespace testsupport;

namespace
{
/** The bound of every wait for the program: only against a hang, never the check itself (a
    loaded machine may take long for any step). */
constexpr int hangGuardMs = 60000;

/** What the program says on stderr when it is left waiting for an interface. */
constexpr const char* waitingLine = "No KIV interface connected: waiting for one; Ctrl+C to quit\n";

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
    int waitForExit (int timeoutMs = hangGuardMs)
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

    bool waitForOutput (const juce::String& text, int timeoutMs = hangGuardMs)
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

/** A mapped top-level window: its title and the process that made it (_NET_WM_PID). */
struct MappedWindow
{
    Window id = 0;
    std::string title;
    long owner = -1;
};

/** Every mapped top-level window of the display: the test cases share one display. */
std::vector<MappedWindow> mappedWindows (Display* display)
{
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

    std::vector<MappedWindow> found;
    std::function<void (Window, int)> visit = [&] (Window window, int depth)
    {
        XWindowAttributes attributes {};
        XTextProperty name {};
        if (XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable
            && XGetWMName (display, window, &name) != 0 && name.value != nullptr)
        {
            // The name's bytes (UTF-8 or Latin-1: the titles here are plain ASCII).
            found.push_back ({ window, std::string (reinterpret_cast<const char*> (name.value), name.nitems), ownerOf (window) });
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
    return found;
}

/** The mapped top-level windows titled exactly so whose process passes the test. */
int mappedWindowsTitled (const char* title, const std::function<bool (long pid)>& isOurs)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return -1;

    int count = 0;
    for (auto& w : mappedWindows (display))
        count += w.title == title && isOurs (w.owner) ? 1 : 0;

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

    static bool runUntil (const std::function<bool()>& condition, int timeoutMs = hangGuardMs)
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

    /** The run ended with 0, its state saved, its browser engine ended, and a new start in
        the same folders works (the hand-over is free: it ends at once with 0). */
    void expectCleanEnd (Run& run)
    {
        EXPECT_EQ (run.program->waitForExit(), 0) << run.output();
        EXPECT_TRUE (PresetStore::loadStateDeviceSettings (productNamed ("KIV 16")) != nullptr);
        EXPECT_EQ (engineProcessesOf (run), 0);
        EXPECT_TRUE (run.handoverFree());

        sim.unplug (run.serial);
        Program next ({ "-exitall" }, run.folders.root.getChildFile ("next.log"));
        EXPECT_EQ (next.waitForExit(), 0) << next.output();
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
            EXPECT_EQ (second.waitForExit(), 0) << second.output();
        }

        expectCleanEnd (*run);
        if (HasFailure())
            break;
    }
}

TEST_F (FirstRun, KilledWithTheRegistrationPageOpenItLeavesNoEngineBehind)
{
    // The engine (the program started again) and WebKit's processes that it started, of this run.
    auto enginesAndWebKit = [] (Run& run) {
        const auto ourRuntime = ("XDG_RUNTIME_DIR=" + run.folders.runtime().getFullPathName()).toStdString();
        std::vector<int> found;
        for (const auto& entry : juce::File ("/proc").findChildFiles (juce::File::findDirectories, false))
        {
            std::ifstream commandLine (entry.getChildFile ("cmdline").getFullPathName().toStdString());
            std::string all;
            std::getline (commandLine, all, '\n');
            if (all.find ("--juce-gtkwebkitfork-child") == std::string::npos && all.find ("WebKit") == std::string::npos)
                continue;

            std::ifstream variables (entry.getChildFile ("environ").getFullPathName().toStdString());
            std::string variable;
            while (std::getline (variables, variable, '\0'))
                if (variable == ourRuntime)
                    found.push_back (entry.getFileName().getIntValue());
        }
        return found;
    };

    auto run = start();
    ASSERT_TRUE (waitForWindow (*run, "Register Product Dialogue")) << run->output();
    // The engine and at least one process of WebKit's run.
    ASSERT_TRUE (ProgramRun::runUntil ([&] { return enginesAndWebKit (*run).size() >= 2; }, 60000)) << run->output();

    run->program->signal (SIGKILL);
    run->program->waitForExit();

    EXPECT_TRUE (ProgramRun::runUntil ([&] { return enginesAndWebKit (*run).empty(); }, 60000));
    for (int pid : enginesAndWebKit (*run))
        ::kill (pid, SIGKILL);
    sim.unplug (run->serial);
}

TEST_F (ProgramRun, WithoutInterfaceOrNotificationAreaItSaysThatItWaits)
{
    auto first = startFirst();
    EXPECT_TRUE (first->waitForOutput (waitingLine)) << first->output();

    // Ctrl+C ends the wait.
    first->signal (SIGINT);
    EXPECT_EQ (first->waitForExit(), 0) << first->output();

    // With a notification area the icon shows that it runs.
    testsupport::FakeTrayManager tray;
    ASSERT_TRUE (tray.ownsSelection());
    folders.root.getChildFile ("first.log").deleteFile();
    auto second = startFirst();
    EXPECT_EQ (startSecond ({ "-hide" }), 0);
    EXPECT_TRUE (second->waitForOutput ("Another instance started: -hide\n")) << second->output();
    EXPECT_FALSE (second->output().contains (waitingLine));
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

TEST_F (ProgramRun, ToldToQuitAtItsFirstStartItEndsWithoutSayingItWaits)
{
    // No interface and no notification area, but the start-up ends in the quit.
    Program first ({ "-exitall" }, folders.root.getChildFile ("first.log"));
    EXPECT_EQ (first.waitForExit(), 0) << first.output();
    EXPECT_FALSE (first.output().contains (waitingLine)) << first.output();
}

TEST_F (ProgramRun, UnpluggedWhileTheFirmwareGateShowsItEndsWithoutSayingItWaits)
{
    const auto serial = sim.plug ("kiv4", {}, 322);
    auto first = startFirst();
    ASSERT_TRUE (runUntil ([&] { return mappedWindowsTitled ("Firmware Update Required", first->pid) == 1; }))
        << first->output();

    sim.unplug (serial);
    EXPECT_EQ (first->waitForExit(), 0) << first->output();
    EXPECT_FALSE (first->output().contains (waitingLine)) << first->output();
}
} // namespace

namespace
{
/** An X server of the test's own (Xvfb), named by DISPLAY while it exists: other tests share
    the display that the test runs on, and their windows take the focus (which closes the
    program's menus) and lie over the program's. */
class PrivateDisplay
{
public:
    PrivateDisplay()
    {
        int pipeFds[2] = { -1, -1 };
        if (::pipe (pipeFds) != 0)
            return;
        ::fcntl (pipeFds[0], F_SETFD, FD_CLOEXEC);

        // The server writes its display number to the descriptor once it listens.
        const auto fd = std::to_string (pipeFds[1]);
        std::vector<std::string> strings { "Xvfb", "-displayfd", fd, "-screen", "0", "1600x1200x24", "-nolisten", "tcp" };
        std::vector<char*> argv;
        for (auto& s : strings)
            argv.push_back (s.data());
        argv.push_back (nullptr);
        if (::posix_spawnp (&pid, "Xvfb", nullptr, nullptr, argv.data(), environ) != 0)
            pid = -1;
        ::close (pipeFds[1]);

        std::string number;
        pollfd readable { pipeFds[0], POLLIN, 0 };
        char c = 0;
        while (pid > 0 && ::poll (&readable, 1, 20000) == 1 && ::read (pipeFds[0], &c, 1) == 1 && c != '\n')
            number += c;
        ::close (pipeFds[0]);
        if (number.empty())
            return;

        const char* old = std::getenv ("DISPLAY");
        previous = old != nullptr ? old : "";
        ::setenv ("DISPLAY", (":" + number).c_str(), 1);

        // Held open: the server resets when its last client leaves.
        connection = XOpenDisplay (nullptr);
        testsupport::ScopedOnDesktop::prepareDisplay (connection);
    }

    ~PrivateDisplay()
    {
        if (connection != nullptr)
        {
            XCloseDisplay (connection);
            ::setenv ("DISPLAY", previous.c_str(), 1);
        }
        if (pid > 0)
        {
            ::kill (pid, SIGTERM);
            ::waitpid (pid, nullptr, 0);
        }
    }

    bool isOpen() const noexcept { return connection != nullptr; }

private:
    pid_t pid = -1;
    Display* connection = nullptr;
    std::string previous;
};

/** The user's hand: finds the program's windows and clicks and types through the X server,
    as a person would. Without a window manager a window's content starts at its corner.
    Other tests share the display and centre their windows too: the window acted on is raised
    first, and keys go to the window given the focus.

    Every action is made once, on a window that has shown and settled, and is then waited for:
    a second click could undo the first (a menu bar closes the menu that a first click opened),
    so none is ever made again. */
class Hand
{
public:
    Hand() : display (XOpenDisplay (nullptr)) {}
    ~Hand()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    /** The process's mapped window titled so (other than the one given), once it shows; 0
        when none shows before the hang guard. */
    Window waitForWindow (const std::string& title, pid_t pid, Window other = 0)
    {
        Window found = 0;
        ProgramRun::runUntil ([&] {
            found = findWindow (title, pid, other);
            return found != 0;
        });
        return found;
    }

    /** As waitForWindow, once the window is also ready for a hand: drawn, and at the same
        place and size at two looks a moment apart (a window is placed and sized after it is
        mapped, and a click on it before its first drawing can go unseen). */
    Window waitForSettledWindow (const std::string& title, pid_t pid)
    {
        Window found = 0;
        std::array<int, 4> last {};
        ProgramRun::runUntil ([&] {
            const auto window = findWindow (title, pid);
            const auto now = geometryOf (window);
            const bool settled = window != 0 && window == found && now == last && isDrawn (window);
            found = window;
            last = now;
            if (! settled)
                juce::Thread::sleep (200);
            return settled;
        });
        return found;
    }

    bool isShowing (const std::string& title, pid_t pid) { return findWindow (title, pid) != 0; }

    bool isShowing (Window window)
    {
        for (auto& w : mappedWindows (display))
            if (w.id == window)
                return true;
        return false;
    }

    void click (Window window, int x, int y)
    {
        int rootX = 0, rootY = 0;
        Window child = 0;
        // As a window manager does on a click: raised, and given the focus (the program's
        // menus close when another program has it).
        XRaiseWindow (display, window);
        XSetInputFocus (display, window, RevertToParent, CurrentTime);
        XTranslateCoordinates (display, window, DefaultRootWindow (display), x, y, &rootX, &rootY, &child);
        // The pointer arrives, then the button goes down and up, each seen by the program
        // before the next, as from a hand.
        XTestFakeMotionEvent (display, -1, rootX - 1, rootY, CurrentTime);
        XSync (display, False);
        juce::Thread::sleep (100);
        XTestFakeMotionEvent (display, -1, rootX, rootY, CurrentTime);
        XSync (display, False);
        juce::Thread::sleep (100);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XSync (display, False);
        juce::Thread::sleep (100);
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XSync (display, False);
    }

    /** Clicks a button of the row 50 high that the boxes and dialogues keep 20 above their
        bottom, inside margins of 30: the left one, or the right one. */
    void clickBottomButton (Window window, bool right)
    {
        XWindowAttributes attributes {};
        XGetWindowAttributes (display, window, &attributes);
        click (window, right ? attributes.width - 90 : 90, attributes.height - 45);
    }

    /** Presses a bottom button of the process's window titled so, once it has settled, and
        waits until done() holds (by default: that window has gone). */
    bool press (const std::string& title, pid_t pid, bool right, std::function<bool()> done = {})
    {
        if (! done)
            done = [this, title, pid] { return ! isShowing (title, pid); };

        const auto window = waitForSettledWindow (title, pid);
        if (window == 0)
            return false;
        clickBottomButton (window, right);
        return ProgramRun::runUntil (done);
    }

    void type (Window focus, KeySym key)
    {
        XSetInputFocus (display, focus, RevertToParent, CurrentTime);
        const auto code = XKeysymToKeycode (display, key);
        XTestFakeKeyEvent (display, code, True, CurrentTime);
        XTestFakeKeyEvent (display, code, False, CurrentTime);
        XSync (display, False);
    }

    /** The process's mapped window titled so, other than the one given; 0 when none is. */
    Window findWindow (const std::string& title, pid_t pid, Window other = 0)
    {
        for (auto& w : mappedWindows (display))
            if (w.title == title && w.owner == (long) pid && w.id != other)
                return w.id;
        return 0;
    }

private:
    /** Where the window lies on the screen and its size; zeros when it cannot be read. */
    std::array<int, 4> geometryOf (Window window)
    {
        XWindowAttributes attributes {};
        int x = 0, y = 0;
        Window child = 0;
        if (window == 0 || XGetWindowAttributes (display, window, &attributes) == 0
            || ! XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &x, &y, &child))
            return {};
        return { x, y, attributes.width, attributes.height };
    }

    /** Whether anything has been drawn into the window: a window not yet drawn is of one
        colour. */
    bool isDrawn (Window window)
    {
        const auto size = geometryOf (window);
        if (size[2] <= 0 || size[3] <= 0)
            return false;

        auto* image = XGetImage (display, window, 0, 0, (unsigned) size[2], (unsigned) size[3], AllPlanes, ZPixmap);
        if (image == nullptr)
            return false;

        const auto first = XGetPixel (image, 0, 0);
        bool drawn = false;
        for (int y = 0; y < size[3] && ! drawn; y += 2)
            for (int x = 0; x < size[2] && ! drawn; x += 2)
                drawn = XGetPixel (image, x, y) != first;
        XDestroyImage (image);
        return drawn;
    }

    Display* display;
};

constexpr int kiv8 = 7;

/** The firmware update of a KIV 8 whose mixer is open, from Help > Check for Updates, with the
    release feed and a newer image served locally. */
struct UpdateFlowRun : ProgramRun
{
    UpdateFlowRun()
    {
        const testsupport::FirmwareImageBuilder builder (KIV_VENDOR_ID, kiv8, { 3000, 2000 });
        const auto bytes = builder.build();
        feed.serveRelease ("KIV 8", "9.0.0", 0x7000, "/kiv8.bin", std::string (bytes.begin(), bytes.end()));
        ::setenv ("KIV_RELEASE_FEED", (feed.server.url (updatetest::mainPath) + " " + feed.server.url (updatetest::mirrorPath)).toRawUTF8(), 1);
        serial = sim.plug ("kiv8", "FLOW-1");
    }

    ~UpdateFlowRun() override { ::unsetenv ("KIV_RELEASE_FEED"); }

    /** Starts the program (its mixer opens: no notification area) and chooses
        Help > Check for Updates from the mixer's menu bar. */
    std::unique_ptr<Program> startAndCheckForUpdates()
    {
        EXPECT_TRUE (display.isOpen());
        auto program = startFirst();
        const auto mixer = hand.waitForSettledWindow ("KIV", program->pid);
        EXPECT_NE (mixer, 0u) << program->output();

        // "File" opens at the bar's left end; Left wraps round to "Help". Without a docked icon
        // "Register Product" follows the knowledge base there, so "Check for Updates" is the
        // third item (no manual here). Each key goes once the menu it acts on has its own window.
        hand.click (mixer, 12, 10);
        const auto fileMenu = hand.waitForWindow ("menu", program->pid);
        EXPECT_NE (fileMenu, 0u) << program->output();
        hand.type (mixer, XK_Left);
        EXPECT_TRUE (ProgramRun::runUntil ([&] {
            return hand.findWindow ("menu", program->pid, fileMenu) != 0 && ! hand.isShowing (fileMenu);
        })) << program->output();
        for (auto key : { XK_Down, XK_Down, XK_Down, XK_Return })
            hand.type (mixer, static_cast<KeySym> (key));
        return program;
    }

    /** NEXT in the chooser (the latest release is selected), until the download or the
        warning after it shows. */
    bool pressNext (Program& program)
    {
        return hand.press (chooserTitle, program.pid, true, [&] {
            return hand.isShowing ("Downloading firmware...", program.pid) || hand.isShowing ("Warning", program.pid);
        });
    }

    /** NEXT in the chooser, OK in the warning and UPDATE in the firmware dialogue, until the
        update has started. */
    bool startUpdate (Program& program)
    {
        return pressNext (program) && hand.press ("Warning", program.pid, true)
            && hand.press ("Update Firmware", program.pid, true, [&] { return program.output().contains ("Firmware update started"); });
    }

    /** The program has ended with 0, and never said that it waits for an interface. */
    static void expectEndedWithoutWaiting (Program& program)
    {
        EXPECT_EQ (program.waitForExit(), 0) << program.output();
        EXPECT_FALSE (program.output().contains (waitingLine)) << program.output();
    }

    /** The interface goes, and the program has seen it go. */
    void unplug (Program& program)
    {
        sim.unplug (serial);
        EXPECT_TRUE (program.waitForOutput ("Interface removed: KIV 8")) << program.output();
    }

    /** Plugged in again, a new start runs and hands over to later ones. */
    void expectANewStartWorks()
    {
        serial = sim.plug ("kiv8", "FLOW-2");
        auto again = startFirst();
        EXPECT_EQ (startSecond ({ "-exitall" }), 0);
        EXPECT_EQ (again->waitForExit(), 0) << again->output();
    }

    updatetest::FeedServer feed;
    PrivateDisplay display;
    Hand hand;
    std::string serial;

    static constexpr const char* chooserTitle = "Firmware Source";
};

TEST_F (UpdateFlowRun, UnpluggedWhileTheSourceIsChosenThenCancelledTheProgramEnds)
{
    auto program = startAndCheckForUpdates();
    ASSERT_NE (hand.waitForWindow (chooserTitle, program->pid), 0u) << program->output();

    unplug (*program);
    EXPECT_TRUE (hand.press (chooserTitle, program->pid, false));   // CANCEL

    expectEndedWithoutWaiting (*program);
    expectANewStartWorks();
}

TEST_F (UpdateFlowRun, UnpluggedWhileTheWarningShowsThenConfirmedTheProgramEnds)
{
    auto program = startAndCheckForUpdates();
    ASSERT_TRUE (pressNext (*program));
    ASSERT_NE (hand.waitForWindow ("Warning", program->pid), 0u) << program->output();

    unplug (*program);
    EXPECT_TRUE (hand.press ("Warning", program->pid, true));   // OK

    expectEndedWithoutWaiting (*program);
    expectANewStartWorks();
}

TEST_F (UpdateFlowRun, UnpluggedWhileTheFeedIsAwaitedTheProgramEnds)
{
    // The feed does not answer: the check waits behind its box.
    auto silent = updatetest::Response::ok ("{}");
    silent.delayMs = 60000;
    feed.server.setResponse (updatetest::mainPath, silent);
    feed.server.setResponse (updatetest::mirrorPath, silent);

    auto program = startAndCheckForUpdates();
    ASSERT_NE (hand.waitForWindow ("Checking for updates...", program->pid), 0u) << program->output();

    // Nothing was to reopen yet: the interface going ends the program at once.
    unplug (*program);
    expectEndedWithoutWaiting (*program);
    expectANewStartWorks();
}

TEST_F (UpdateFlowRun, UnpluggedWhileTheImageDownloadsThenCancelledTheProgramEnds)
{
    auto slowImage = updatetest::Response::ok ("image");
    slowImage.delayMs = 60000;
    feed.server.setResponse ("/kiv8.bin", slowImage);

    auto program = startAndCheckForUpdates();
    ASSERT_TRUE (pressNext (*program));
    ASSERT_NE (hand.waitForWindow ("Downloading firmware...", program->pid), 0u) << program->output();
    unplug (*program);

    // Giving up the download leaves the chooser, whose CANCEL then ends the flow.
    EXPECT_TRUE (hand.press ("Downloading firmware...", program->pid, false));
    EXPECT_TRUE (program->waitForOutput ("Firmware image download cancelled")) << program->output();
    EXPECT_TRUE (hand.press (chooserTitle, program->pid, false));

    expectEndedWithoutWaiting (*program);
    expectANewStartWorks();
}

TEST_F (UpdateFlowRun, UnpluggedWhileTheFirmwareDialogueShowsThenClosedTheProgramEnds)
{
    auto program = startAndCheckForUpdates();
    ASSERT_TRUE (pressNext (*program));
    ASSERT_TRUE (hand.press ("Warning", program->pid, true));   // OK
    ASSERT_NE (hand.waitForWindow ("Update Firmware", program->pid), 0u) << program->output();

    // Nothing was written to the interface: the removal that the dialogue put off ends the
    // program once the dialogue closes.
    unplug (*program);
    EXPECT_TRUE (hand.press ("Update Firmware", program->pid, false));   // CANCEL
    expectEndedWithoutWaiting (*program);
    expectANewStartWorks();
}

TEST_F (UpdateFlowRun, AnUpdateThatRebootsTheInterfaceNeverSaysThatItWaits)
{
    auto program = startAndCheckForUpdates();
    ASSERT_TRUE (startUpdate (*program)) << program->output();

    // The interface reboots into the new image: it goes and comes back while the dialogue shows.
    ASSERT_TRUE (program->waitForOutput ("Firmware update ended: COMPLETE")) << program->output();
    EXPECT_TRUE (hand.press ("Update Firmware", program->pid, true));   // OK

    // Connected again: the mixer, open when the update began, comes back.
    EXPECT_NE (hand.waitForWindow ("KIV", program->pid), 0u) << program->output();
    EXPECT_EQ (startSecond ({ "-exitall" }), 0);
    expectEndedWithoutWaiting (*program);
    EXPECT_TRUE (program->output().contains ("Interface removed: KIV 8")) << program->output();
}

TEST_F (UpdateFlowRun, UnpluggedWhileProgrammingItSaysThatItWaitsOnlyOnceTheFailureIsClosed)
{
    auto program = startAndCheckForUpdates();
    ASSERT_TRUE (startUpdate (*program)) << program->output();

    // Gone before the worker first looks for it (two seconds after the start), for good.
    unplug (*program);
    ASSERT_TRUE (program->waitForOutput ("Firmware update ended: FAILED")) << program->output();
    EXPECT_FALSE (program->output().contains (waitingLine)) << program->output();

    // OK: the dialogue closes, nothing comes back to connect, and the program waits.
    EXPECT_TRUE (hand.press ("Update Firmware", program->pid, true));
    EXPECT_TRUE (program->waitForOutput (waitingLine)) << program->output();
    EXPECT_TRUE (program->isRunning());

    // Ctrl+C ends the wait.
    program->signal (SIGINT);
    EXPECT_EQ (program->waitForExit(), 0) << program->output();
    EXPECT_EQ (program->output().indexOf (waitingLine), program->output().lastIndexOf (waitingLine));
}
} // namespace
