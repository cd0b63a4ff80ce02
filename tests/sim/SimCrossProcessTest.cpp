// kiv-sim as a separate process: what it plugs, this process's driver sees and signals.

#include "SimDriverFixture.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// What a finished run left behind. An exitCode of -1 means there was none: the pipe could not be
// made or a signal ended the tool. The output holds standard output only.
struct ToolResult
{
    int exitCode = -1;
    std::string output;
};

/** Runs kiv-sim with these arguments in a child process (which inherits KIV_SIM_DIR). */
ToolResult runTool (const std::vector<std::string>& args)
{
    // The child writes its standard output into the second descriptor, and this process reads it
    // from the first.
    int pipeFds[2];
    if (::pipe (pipeFds) != 0)
        return {};

    const pid_t pid = ::fork();
    if (pid == 0)
    {
        ::dup2 (pipeFds[1], STDOUT_FILENO);
        // Error messages are thrown away, so output can be compared exactly with what a command
        // prints.
        const int devNull = ::open ("/dev/null", O_WRONLY);
        ::dup2 (devNull, STDERR_FILENO);
        ::close (pipeFds[0]);

        // execv wants non-const pointers but does not change the strings. They stay valid until
        // the exec because the child has its own copy of args.
        std::vector<char*> argv { const_cast<char*> (KIV_SIM_TOOL) };
        for (auto& a : args)
            argv.push_back (const_cast<char*> (a.c_str()));
        // execv finds the end of the arguments by this null pointer. It returns only on failure,
        // and the child then leaves with 127 through _exit, without running the exit handlers it
        // inherited from the test program.
        argv.push_back (nullptr);
        ::execv (KIV_SIM_TOOL, argv.data());
        ::_exit (127);
    }

    ::close (pipeFds[1]);
    // The write end had to be closed first: while this process held it open, the loop below would
    // never see the end of the output.
    ToolResult result;
    char buffer[256];
    // Reads to the end before waiting for the child. The other way round, a tool that filled the
    // pipe would block on writing while this process waited for its exit.
    for (ssize_t n; (n = ::read (pipeFds[0], buffer, sizeof (buffer))) > 0;)
        result.output.append (buffer, (size_t) n);
    ::close (pipeFds[0]);

    int status = 0;
    ::waitpid (pid, &status, 0);
    // An exit status lies between 0 and 255, so -1 cannot be mistaken for one.
    result.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    return result;
}

/** An eventfd owned by the test. */
struct Event
{
    // Non-blocking, so that a read never hangs, and closed on exec, so that the tools started by
    // runTool do not hold it.
    int fd = ::eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK);
    ~Event() { ::close (fd); }

    // The notification call takes pointer-sized handles, so the descriptor number itself is packed
    // into one. The Event still owns the descriptor and closes it, so it must outlive the
    // registration's use.
    void* handle() const { return reinterpret_cast<void*> ((intptr_t) fd); }

    /** The event's count after waiting at most timeoutMs for it; 0 when it stayed unsignalled. */
    uint64_t wait (int timeoutMs) const
    {
        pollfd p { fd, POLLIN, 0 };
        // Covers both the timeout, where poll returns 0, and an error, where it returns -1.
        if (::poll (&p, 1, timeoutMs) <= 0)
            return 0;
        uint64_t count = 0;
        // Reading an eventfd returns the sum of its signals and resets it to 0, so each wait
        // reports only what arrived since the last one.
        return ::read (fd, &count, sizeof (count)) == (ssize_t) sizeof (count) ? count : 0;
    }
};

constexpr int signalTimeoutMs = 30000;   // ends only a hang

class SimCrossProcess : public SimDriverFixture {};

TEST_F (SimCrossProcess, ToolPlugIsSeenHereAndSignalsTheRegisteredEvent)
{
    Event event;
    // The same event is registered for arrival and removal, to check that it is not signalled
    // twice for one plug.
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_RegisterPnpNotification (event.handle(), event.handle(), nullptr, 0, 0));

    const auto plugged = runTool ({ "plug", "kiv16", "--serial", "RACK-1", "--release", "0x0107" });
    ASSERT_EQ (0, plugged.exitCode);
    // Compared with exactly 1: an eventfd adds its signals up, so two of them would read as 2.
    EXPECT_EQ (1u, event.wait (signalTimeoutMs)) << "one signal for arrival and removal being one event";

    auto h = openSerial ("RACK-1");
    ASSERT_NE (nullptr, h);
    TUsbAudioDeviceProperties p {};
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetDeviceProperties (h, &p));
    EXPECT_EQ (10u, p.usbProductId);
    EXPECT_EQ (0x0107u, p.usbRevisionId);

    // The handle is deliberately left open, so that the calls below show what an application gets
    // when its interface disappears.
    ASSERT_EQ (0, runTool ({ "unplug", "RACK-1" }).exitCode);
    // Also the synchronization point: the checks that follow run after the removal has been
    // signalled.
    EXPECT_NE (0u, event.wait (signalTimeoutMs));
    EXPECT_EQ (Status::deviceDisconnected, TUSBAUDIO_GetDeviceProperties (h, &p));
    EXPECT_EQ (0u, enumerate());
}

// Uses two separate events. A single plug signals both, so neither event tells by itself whether
// something came or went.
TEST_F (SimCrossProcess, EveryRegisteredEventIsSignalledUntilUnregistered)
{
    Event arrival, removal;
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_RegisterPnpNotification (arrival.handle(), removal.handle(), nullptr, 0, 0));

    // Plugged from this process, not by the tool: changes made here must be signalled as well.
    const auto serial = sim.plug ("kiv4");
    EXPECT_NE (0u, arrival.wait (signalTimeoutMs));
    EXPECT_NE (0u, removal.wait (signalTimeoutMs));

    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_UnregisterPnpNotification());
    sim.unplug (serial);
    // The waits above have reset the count, so anything read here is new. No signal is expected
    // and the full wait is spent, hence 200 ms and not the long timeout.
    EXPECT_EQ (0u, arrival.wait (200)) << "signalled after unregistering";
}

TEST_F (SimCrossProcess, RegistrationRejectsWhatIsNotAnEvent)
{
    // A pipe end is an open descriptor but not an eventfd, so it separates a check of the
    // descriptor's kind from a check that it is open.
    int pipeFds[2];
    ASSERT_EQ (0, ::pipe (pipeFds));
    auto asEvent = [] (intptr_t fd) { return reinterpret_cast<void*> (fd); };

    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_RegisterPnpNotification (nullptr, nullptr, nullptr, 0, 0));
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_RegisterPnpNotification (asEvent (pipeFds[0]), nullptr, nullptr, 0, 0));
    // Relies on descriptor 100000 not being open in the test process.
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_RegisterPnpNotification (asEvent (100000), nullptr, nullptr, 0, 0));
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_RegisterPnpNotification (asEvent (-5), nullptr, nullptr, 0, 0));

    Event event;
    // The event itself is valid here, so the different status is due to the third argument, which
    // must be null.
    EXPECT_EQ (Status::notSupported, TUSBAUDIO_RegisterPnpNotification (event.handle(), nullptr, asEvent (1), 0, 0));

    ::close (pipeFds[0]);
    ::close (pipeFds[1]);
}

// Keeps one handle open while separate tool processes change the interface, and reads each change
// back through the driver. The last step goes the other way.
TEST_F (SimCrossProcess, WhatTheToolDoesToAnInterfaceTheApplicationSees)
{
    const auto serial = sim.plug ("kiv16");
    auto h = openSerial (serial);
    ASSERT_NE (nullptr, h);

    // Returns an empty vector when the request fails. A comparison with expected bytes then fails
    // as well, and empty() can serve as the test for a stall.
    auto get = [&] (uint8_t entity, uint8_t request, uint8_t selector, uint8_t channel, size_t length)
    {
        std::vector<uint8_t> data (length, 0xEE);
        uint32_t done = 0;
        const auto status = TUSBAUDIO_AudioControlRequestGet (h, entity, request, selector, channel, data.data(),
                                                              (uint32_t) data.size(), &done, 1000);
        return status == TSTATUS_SUCCESS ? data : std::vector<uint8_t> {};
    };

    // Front-panel knobs and buttons, in the controls' own units.
    ASSERT_EQ (0, runTool ({ "set", serial, "10", "2", "3", "-3.5" }).exitCode);
    // The tool takes this volume in dB: -3.5 * 256 = -896, or 0xFC80, low byte first.
    EXPECT_EQ ((std::vector<uint8_t> { 0x80, 0xFC }), get (10, 1, 2, 3, 2));
    ASSERT_EQ (0, runTool ({ "set", serial, "58", "1", "7", "7680" }).exitCode);
    // Unit 58 takes the number as it is: 7680 is 30 * 256, or 0x1E00.
    EXPECT_EQ ((std::vector<uint8_t> { 0x00, 0x1E, 0, 0 }), get (58, 1, 1, 7, 4));
    ASSERT_EQ (0, runTool ({ "set", serial, "54", "18", "0", "-20dB" }).exitCode) << "the read-only level knob";
    // -20 * 256 = -5120, or 0xEC00. The tool may set this control although a SET request from the
    // host stalls.
    EXPECT_EQ ((std::vector<uint8_t> { 0x00, 0xEC }), get (54, 1, 18, 0, 2));

    const auto read = runTool ({ "get", serial, "10", "2", "3" });
    EXPECT_EQ (0, read.exitCode);
    EXPECT_EQ ("-3.50dB\n", read.output);

    // An external clock appears on optical input 2.
    ASSERT_EQ (0, runTool ({ "clock", serial, "45", "44100" }).exitCode);
    TUsbAudioClockSource records[10];
    uint32_t count = 0;
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetSupportedClockSources (h, 10, records, &count));
    ASSERT_EQ (5u, count);
    // Clocks 41 to 45 are listed in order, so index 4 is clock 45.
    EXPECT_EQ (1u, records[4].clockIsValid);
    // 44100 is 0xAC44, so its low byte 0x44 comes first.
    EXPECT_EQ ((std::vector<uint8_t> { 0x44, 0xAC, 0, 0 }), get (45, 1, 1, 0, 4));

    // Meters hold the words set, the others read 0.
    ASSERT_EQ (0, runTool ({ "level", serial, "in", "3", "40000" }).exitCode);
    ASSERT_EQ (0, runTool ({ "clip", serial, "out", "9", "on" }).exitCode);
    // Request 3 reads memory at offset 0, where each meter is a 16-bit word: input 3 takes bytes 6
    // and 7.
    auto inputs = get (20, 3, 0, 0, 68);
    ASSERT_EQ (68u, inputs.size());
    // The bytes are joined as an int because 40000 does not fit a signed 16-bit number.
    EXPECT_EQ (40000, inputs[6] | inputs[7] << 8);
    EXPECT_EQ (0, inputs[8] | inputs[9] << 8);
    // At offset 3 each output has one byte, so output 9 is byte 9. If the request failed, at()
    // would throw on the empty vector and fail the test.
    EXPECT_EQ (1, get (20, 3, 0, 3, 10).at (9));

    // Failing requests, driver-level calls and the buffer sizes.
    ASSERT_EQ (0, runTool ({ "fail", serial, "get", "54", "*", "*", "--count", "1" }).exitCode);
    // The rule covers any selector and channel of unit 54 but has a count of 1: this read uses it
    // up, and the same read on the next line succeeds.
    EXPECT_TRUE (get (54, 1, 4, 0, 1).empty());
    EXPECT_FALSE (get (54, 1, 4, 0, 1).empty());

    ASSERT_EQ (0, runTool ({ "fail-call", "SetSampleRate" }).exitCode);
    // This rule was given no count, so it is taken away with --clear before the call is tried
    // again.
    EXPECT_NE (TSTATUS_SUCCESS, TUSBAUDIO_SetSampleRate (h, 96000));
    ASSERT_EQ (0, runTool ({ "fail-call", "SetSampleRate", "--clear" }).exitCode);
    EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_SetSampleRate (h, 96000));

    ASSERT_EQ (0, runTool ({ "buffer-sizes", "48", "96" }).exitCode);
    TUsbAudioAsioInstanceInfo info {};
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetASIOInstanceInfo (0, &info));
    EXPECT_EQ (48u, info.bufferSizes[0]);
    EXPECT_EQ (96u, info.bufferSizes[1]);
    // Entries after the configured sizes read 0.
    EXPECT_EQ (0u, info.bufferSizes[2]);

    // And what the application sets, the tool reads.
    const uint8_t cut = 1;
    uint32_t done = 0;
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_AudioControlRequestSet (h, 54, 1, 4, 0, &cut, 1, &done, 1000));
    EXPECT_EQ ("1\n", runTool ({ "get", serial, "54", "4", "0" }).output);
}

class SimTool : public SimDriverFixture {};

// Checks that plug prints the same line as list does for that interface, and that both agree with
// the simulator's own records.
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
        // The release is printed as four hexadecimal digits with leading zeros, so 0x0412 keeps
        // its first 0.
        std::snprintf (text, sizeof (text), "%s %s 0x%04X %u\n", i.model, i.serial, i.release, i.connectionId);
        return std::string (text);
    };

    EXPECT_EQ ("S-8", std::string (interfaces[0].serial));
    EXPECT_EQ (line (interfaces[0]), first.output);
    EXPECT_EQ (line (interfaces[1]), second.output);
    // Spelled out once without the helper, so that a mistake in the helper's format cannot hide
    // the same mistake in the tool.
    EXPECT_EQ ("kiv8 S-8 0x0412 " + std::to_string (interfaces[0].connectionId) + "\n", first.output);

    const auto listed = runTool ({ "list" });
    EXPECT_EQ (0, listed.exitCode);
    EXPECT_EQ (line (interfaces[0]) + line (interfaces[1]), listed.output);

    EXPECT_EQ (0, runTool ({ "unplug", "--all" }).exitCode);
    EXPECT_TRUE (sim.list().empty());
}

TEST_F (SimTool, BadCommandLinesFailWithoutChangingAnything)
{
    // One plugged interface gives the cases a real serial, so those using TAKEN fail for their own
    // reason and not for an unknown interface.
    sim.plug ("kiv8", "TAKEN");

    struct Case { std::vector<std::string> args; int exitCode; };
    // Code 2 marks a command line that is wrong in itself, such as an unknown model; code 1 marks
    // one the simulator turns down, such as a serial already in use. A unit that is not a number
    // also gives 1 for get. Some values lie just outside their limits: 65536 is one above the
    // largest 16-bit level, and 200 dB would need 51200, more than a signed 16-bit volume holds.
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
        { { "controls" }, 2 },
        { { "controls", "NOT-PLUGGED" }, 1 },
        { { "get", "TAKEN", "58", "1" }, 2 },
        { { "get", "TAKEN", "58", "1", "4" }, 1 },
        { { "get", "TAKEN", "58", "9", "0" }, 1 },
        { { "get", "TAKEN", "x", "1", "0" }, 1 },
        { { "set", "TAKEN", "10", "2", "1" }, 2 },
        { { "set", "TAKEN", "10", "2", "1", "loud" }, 2 },
        { { "set", "TAKEN", "10", "2", "1", "200" }, 2 },
        { { "set", "TAKEN", "58", "6", "0", "a name far longer than thirty-one bytes" }, 2 },
        { { "set", "NOT-PLUGGED", "10", "2", "1", "0" }, 1 },
        { { "clock", "TAKEN", "44" }, 2 },
        { { "clock", "TAKEN", "44", "fast" }, 2 },
        { { "clock", "TAKEN", "58", "48000" }, 1 },
        { { "level", "TAKEN", "sideways", "0", "1" }, 2 },
        { { "level", "TAKEN", "in", "0", "65536" }, 2 },
        { { "level", "TAKEN", "in", "10", "1" }, 1 },
        { { "clip", "TAKEN", "out", "0", "maybe" }, 2 },
        { { "moving" }, 2 },
        { { "fail", "TAKEN", "sometimes", "58", "1", "0" }, 2 },
        { { "fail", "TAKEN", "get", "58", "1" }, 2 },
        { { "fail", "TAKEN", "get", "58", "1", "0", "--count", "0" }, 2 },
        { { "fail", "TAKEN", "get", "300", "1", "0" }, 2 },
        { { "fail-call" }, 2 },
        { { "fail-call", "OpenDeviceByIndex" }, 2 },
        { { "fail-call", "SetSampleRate", "--count" }, 2 },
        { { "buffer-sizes", "64", "0" }, 2 },
        { { "buffer-sizes", "-64" }, 2 },
    };

    for (auto& c : cases)
    {
        std::string command;
        // The quotes make an empty argument visible in a failure message.
        for (auto& a : c.args)
            command += "'" + a + "' ";
        EXPECT_EQ (c.exitCode, runTool (c.args).exitCode) << command;
    }

    const auto interfaces = sim.list();
    ASSERT_EQ (1u, interfaces.size());
    EXPECT_EQ ("TAKEN", std::string (interfaces[0].serial));
    // The set cases with "loud" and "200" aimed at this volume, so it must still read 0.
    EXPECT_EQ ((std::vector<uint8_t> { 0, 0 }), sim.control ("TAKEN", 10, 2, 1, 2)) << "no control changed";
}
} // namespace
