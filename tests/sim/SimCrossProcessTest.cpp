// kiv-sim as a separate process: what it plugs, this process's driver sees and signals.

#include "SimDriverFixture.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
struct ToolResult
{
    int exitCode = -1;
    std::string output;
};

/** Runs kiv-sim with these arguments in a child process (which inherits KIV_SIM_DIR). */
ToolResult runTool (const std::vector<std::string>& args)
{
    int pipeFds[2];
    if (::pipe (pipeFds) != 0)
        return {};

    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::dup2 (pipeFds[1], STDOUT_FILENO);
        const int devNull = ::open ("/dev/null", O_WRONLY);
        ::dup2 (devNull, STDERR_FILENO);
        ::close (pipeFds[0]);

        std::vector<char*> argv { const_cast<char*> (KIV_SIM_TOOL) };
        for (auto& a : args)
            argv.push_back (const_cast<char*> (a.c_str()));
        argv.push_back (nullptr);
        ::execv (KIV_SIM_TOOL, argv.data());
        ::_exit (127);
    }

    ::close (pipeFds[1]);
    ToolResult result;
    char buffer[256];
    for (ssize_t n; (n = ::read (pipeFds[0], buffer, sizeof (buffer))) > 0;)
        result.output.append (buffer, (size_t) n);
    ::close (pipeFds[0]);

    int status = 0;
    ::waitpid (pid, &status, 0);
    result.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    return result;
}

/** An eventfd owned by the test. */
struct Event
{
    int fd = ::eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK);
    ~Event() { ::close (fd); }

    void* handle() const { return reinterpret_cast<void*> ((intptr_t) fd); }

    /** The event's count after waiting at most timeoutMs for it; 0 when it stayed unsignalled. */
    uint64_t wait (int timeoutMs) const
    {
        pollfd p { fd, POLLIN, 0 };
        if (::poll (&p, 1, timeoutMs) <= 0)
            return 0;
        uint64_t count = 0;
        return ::read (fd, &count, sizeof (count)) == (ssize_t) sizeof (count) ? count : 0;
    }
};

constexpr int signalTimeoutMs = 5000;

class SimCrossProcess : public SimDriverFixture {};

TEST_F (SimCrossProcess, ToolPlugIsSeenHereAndSignalsTheRegisteredEvent)
{
    Event event;
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_RegisterPnpNotification (event.handle(), event.handle(), nullptr, 0, 0));

    const auto plugged = runTool ({ "plug", "kiv16", "--serial", "RACK-1", "--release", "0x0107" });
    ASSERT_EQ (0, plugged.exitCode);
    EXPECT_EQ (1u, event.wait (signalTimeoutMs)) << "one signal for arrival and removal being one event";

    auto h = openSerial ("RACK-1");
    ASSERT_NE (nullptr, h);
    TUsbAudioDeviceProperties p {};
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetDeviceProperties (h, &p));
    EXPECT_EQ (10u, p.usbProductId);
    EXPECT_EQ (0x0107u, p.usbRevisionId);

    ASSERT_EQ (0, runTool ({ "unplug", "RACK-1" }).exitCode);
    EXPECT_NE (0u, event.wait (signalTimeoutMs));
    EXPECT_EQ (Status::deviceDisconnected, TUSBAUDIO_GetDeviceProperties (h, &p));
    EXPECT_EQ (0u, enumerate());
}

TEST_F (SimCrossProcess, EveryRegisteredEventIsSignalledUntilUnregistered)
{
    Event arrival, removal;
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_RegisterPnpNotification (arrival.handle(), removal.handle(), nullptr, 0, 0));

    const auto serial = sim.plug ("kiv4");
    EXPECT_NE (0u, arrival.wait (signalTimeoutMs));
    EXPECT_NE (0u, removal.wait (signalTimeoutMs));

    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_UnregisterPnpNotification());
    sim.unplug (serial);
    EXPECT_EQ (0u, arrival.wait (200)) << "signalled after unregistering";
}

TEST_F (SimCrossProcess, RegistrationRejectsWhatIsNotAnEvent)
{
    int pipeFds[2];
    ASSERT_EQ (0, ::pipe (pipeFds));
    auto asEvent = [] (intptr_t fd) { return reinterpret_cast<void*> (fd); };

    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_RegisterPnpNotification (nullptr, nullptr, nullptr, 0, 0));
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_RegisterPnpNotification (asEvent (pipeFds[0]), nullptr, nullptr, 0, 0));
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_RegisterPnpNotification (asEvent (100000), nullptr, nullptr, 0, 0));
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_RegisterPnpNotification (asEvent (-5), nullptr, nullptr, 0, 0));

    Event event;
    EXPECT_EQ (Status::notSupported, TUSBAUDIO_RegisterPnpNotification (event.handle(), nullptr, asEvent (1), 0, 0));

    ::close (pipeFds[0]);
    ::close (pipeFds[1]);
}

class SimTool : public SimDriverFixture {};

TEST_F (SimTool, ListShowsModelSerialReleaseAndConnectionInPlugOrder)
{
    const auto first = runTool ({ "plug", "kiv8", "--serial", "S-8" });
    const auto second = runTool ({ "plug", "kiv4" });
    ASSERT_EQ (0, first.exitCode);
    ASSERT_EQ (0, second.exitCode);

    const auto interfaces = sim.list();
    ASSERT_EQ (2u, interfaces.size());
    const auto line = [] (const KivSimInterface& i)
    {
        char text[128];
        std::snprintf (text, sizeof (text), "%s %s 0x%04X %u\n", i.model, i.serial, i.release, i.connectionId);
        return std::string (text);
    };

    EXPECT_EQ ("S-8", std::string (interfaces[0].serial));
    EXPECT_EQ (line (interfaces[0]), first.output);
    EXPECT_EQ (line (interfaces[1]), second.output);
    EXPECT_EQ ("kiv8 S-8 0x0412 " + std::to_string (interfaces[0].connectionId) + "\n", first.output);

    const auto listed = runTool ({ "list" });
    EXPECT_EQ (0, listed.exitCode);
    EXPECT_EQ (line (interfaces[0]) + line (interfaces[1]), listed.output);

    EXPECT_EQ (0, runTool ({ "unplug", "--all" }).exitCode);
    EXPECT_TRUE (sim.list().empty());
}

TEST_F (SimTool, BadCommandLinesFailWithoutChangingAnything)
{
    sim.plug ("kiv8", "TAKEN");

    struct Case { std::vector<std::string> args; int exitCode; };
    const Case cases[] = {
        { {}, 2 },
        { { "dance" }, 2 },
        { { "plug" }, 2 },
        { { "plug", "kiv5" }, 2 },
        { { "plug", "kiv8", "--serial" }, 2 },
        { { "plug", "kiv8", "--serial", "" }, 2 },
        { { "plug", "kiv8", "--colour", "red" }, 2 },
        { { "plug", "kiv8", "--release", "0x12345" }, 2 },
        { { "plug", "kiv8", "--release", "412" }, 2 },
        { { "plug", "kiv8", "--release", "0xZZ" }, 2 },
        { { "plug", "kiv8", "--release", "0x-1" }, 2 },
        { { "plug", "kiv8", "--serial", "bad serial" }, 1 },
        { { "plug", "kiv8", "--serial", "TAKEN" }, 1 },
        { { "unplug" }, 2 },
        { { "unplug", "A", "B" }, 2 },
        { { "unplug", "--everything" }, 2 },
        { { "unplug", "NOT-PLUGGED" }, 1 },
        { { "list", "extra" }, 2 },
    };

    for (auto& c : cases)
    {
        std::string command;
        for (auto& a : c.args)
            command += "'" + a + "' ";
        EXPECT_EQ (c.exitCode, runTool (c.args).exitCode) << command;
    }

    const auto interfaces = sim.list();
    ASSERT_EQ (1u, interfaces.size());
    EXPECT_EQ ("TAKEN", std::string (interfaces[0].serial));
}
} // namespace
