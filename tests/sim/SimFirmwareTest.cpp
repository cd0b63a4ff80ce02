// The simulated driver's firmware side through the driver's own entry points: transfers
// over time, the reboot with the new image's release number, the factory revert, upload
// and the firmware test hooks.

#include "SimDriverFixture.h"

#include "tests/support/FirmwareImageBuilder.h"

#include <chrono>
#include <functional>
#include <set>
#include <thread>

namespace
{
constexpr uint16_t vendorId = 0x7E55;
constexpr uint16_t kiv16 = 10;
// The release a kiv16 has with its factory image; a raw image leaves it alone and a revert returns
// to it.
constexpr uint32_t kiv16DefaultRelease = 0x0105;

struct DfuStatus
{
    uint32_t state = 0, done = 0, total = 0;
};

class SimFirmwareTest : public SimDriverFixture
{
protected:
    // Tests that expect no reboot sleep for a fixed time and then look at the list. Those sleeps
    // must outlast this delay to prove anything, so raise them together with it.
    void SetUp() override { kivsim_dfu_set_reboot_delay (50); }

    static DfuStatus status()
    {
        DfuStatus s;
        EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetDfuStatus (&s.state, &s.done, &s.total, nullptr));
        return s;
    }

    // Polls about once a millisecond, so the condition may run many times and must bear
    // repetition. False means it still did not hold at the deadline.
    static bool waitFor (const std::function<bool()>& condition, int timeoutMs = 30000)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
        while (! condition())
        {
            // One last try after the deadline, so a thread that was held up for long does not
            // report a timeout for a condition that has since come true.
            if (std::chrono::steady_clock::now() > end)
                return condition();
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
        return true;
    }

    // True for finished, failed and idle alike, so it also holds when no transfer was started;
    // tests that care check the state afterwards.
    static bool transferEnded() { return status().state != TDFU_STATE_BUSY; }

    /** Loads the bytes and starts them as one segment at index 0; returns the start's status. */
    static uint32_t send (const std::vector<uint8_t>& bytes, uint32_t segment = 0, uint32_t flags = 0)
    {
        // The start takes whatever image is loaded, so the load comes first. With the default
        // flags of 0 the segment counts as the last one, and its success reboots the interface.
        EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_LoadFirmwareImageFromBuffer (bytes.data(), (uint32_t) bytes.size(), 0));
        return TUSBAUDIO_StartDfuDownload (0, segment, flags);
    }

    /** Ends a finished or failed transfer the way the device library does. */
    static void endTransfer()
    {
        // Ending and unloading are refused as busy while a transfer runs, so the wait must come
        // first.
        EXPECT_TRUE (waitFor (transferEnded));
        TUSBAUDIO_EndDfuProc();
        TUSBAUDIO_UnloadFirmwareImage();
    }

    /** The interface with this serial once it is plugged in under a connection other than before. */
    bool cameBack (const std::string& serial, uint32_t before, KivSimInterface& back, int timeoutMs = 30000)
    {
        // The serial alone is not enough: the old connection may still be listed just after the
        // transfer, and it would match at once. A new connection id proves that the interface left
        // and returned.
        return waitFor ([&]
        {
            for (auto& i : sim.list())
                if (serial == i.serial && i.connectionId != before)
                {
                    back = i;
                    return true;
                }
            return false;
        }, timeoutMs);
    }

    // The version bytes go into the image's header, from which the simulated interface takes its
    // release after the reboot. The sizes are those of the segments, one of 64 bytes by default.
    static std::vector<uint8_t> image (uint8_t major, uint8_t minor, uint8_t patch, std::vector<uint32_t> sizes = { 64 })
    {
        testsupport::FirmwareImageBuilder builder (vendorId, kiv16, std::move (sizes));
        builder.version[0] = major;
        builder.version[1] = minor;
        builder.version[2] = patch;
        return builder.build();
    }

    /** The image the interface at index 0 holds, read back by an upload. */
    static std::vector<uint8_t> upload()
    {
        EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_StartDfuUpload (0, 0, 0));
        EXPECT_TRUE (waitFor (transferEnded));
        // The upload is ended before its image is read and unloaded only after the copy, since the
        // size call fails when there is no uploaded image.
        EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_EndDfuProc());
        uint32_t size = 0;
        EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetFirmwareImageSize (&size, 1));
        std::vector<uint8_t> bytes (size);
        uint32_t copied = 0;
        EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetFirmwareImage (bytes.data(), size, &copied, 0));
        EXPECT_EQ (copied, size);
        TUSBAUDIO_UnloadFirmwareImage();
        return bytes;
    }

    static std::vector<KivSimDfuTransfer> transfers()
    {
        std::vector<KivSimDfuTransfer> log (256);
        // The hook returns how many entries it has, and the vector is cut to that; a log of 256
        // entries or more would not fit this helper.
        log.resize (kivsim_dfu_log (log.data(), (uint32_t) log.size()));
        return log;
    }
};
} // namespace

TEST_F (SimFirmwareTest, ATransferRunsOverTimeWithTheBytesDoneRisingThenFinishes)
{
    sim.plug ("kiv16", "R1");
    enumerate();
    // Slow enough that 4000 bytes are still under way at the first status call and that polling
    // sees several steps; a much higher speed would break both checks.
    kivsim_dfu_set_speed (20000);
    const std::vector<uint8_t> bytes (4000, 0x5A);

    // The flag marks this as not the last segment, so the finish does not set off a reboot in the
    // middle of the checks.
    ASSERT_EQ (TSTATUS_SUCCESS, send (bytes, 0, TDFU_FLAG_MORE_SEGMENTS));
    const auto first = status();
    EXPECT_EQ (first.state, (uint32_t) TDFU_STATE_BUSY) << "the transfer runs after the call returns";
    EXPECT_EQ (first.total, 4000u);

    std::set<uint32_t> seen;
    ASSERT_TRUE (waitFor ([&]
    {
        const auto s = status();
        if (s.state == TDFU_STATE_BUSY)
        {
            EXPECT_LE (s.done, s.total);
            // The set keeps distinct values only, so many polls that read the same count add one
            // entry.
            seen.insert (s.done);
        }
        return s.state != TDFU_STATE_BUSY;
    }));

    EXPECT_GE (seen.size(), 3u) << "bytes done rise while it runs";
    const auto last = status();
    EXPECT_EQ (last.state, (uint32_t) TDFU_STATE_FINISHED);
    EXPECT_EQ (last.done, 4000u);
    EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_EndDfuProc());
    // A finished state stays readable until the transfer is ended; only then does the status
    // return to idle.
    EXPECT_EQ (status().state, (uint32_t) TDFU_STATE_IDLE);

    const auto log = transfers();
    ASSERT_EQ (log.size(), 1u);
    // The log keeps a checksum of what arrived, so equality shows that the bytes came through
    // unchanged and not just in the right number.
    EXPECT_EQ (log[0].checksum, kivsim_dfu_checksum (bytes.data(), (uint32_t) bytes.size()));
    EXPECT_STREQ (log[0].serial, "R1");
}

TEST_F (SimFirmwareTest, TheLastSegmentRebootsTheInterfaceWithTheReleaseOfTheNewImage)
{
    struct ReleaseCase
    {
        std::vector<uint8_t> bytes;
        uint32_t release;
    };

    // The release packs the version as major in the high byte, then four bits each for minor and
    // patch. Version 4.2.0 gives 0x0420 and 12.0.1 gives 0x0C01. In 1.20.3 the minor 20 is held at
    // 15, which is F, so the result is 0x01F3 and the major is not disturbed.
    const ReleaseCase cases[] = {
        { image (4, 2, 0), 0x0420 },
        { image (12, 0, 1), 0x0C01 },
        { image (1, 20, 3), 0x01F3 },                          // minor above 15 counts as 15
        { std::vector<uint8_t> (100, 0x11), kiv16DefaultRelease }, // raw image: the release stays
    };

    kivsim_dfu_set_speed (0);
    int n = 0;
    for (auto& c : cases)
    {
        // A serial of its own for each case, REL-0 to REL-3, keeps one case's interface from being
        // taken for another's.
        const auto serial = "REL-" + std::to_string (n++);
        SCOPED_TRACE (serial);
        sim.plug ("kiv16", serial, (int) kiv16DefaultRelease);
        // Read before the download, since the reboot replaces the connection id. Only this case's
        // interface is plugged at this point.
        const auto before = sim.list().back().connectionId;

        ASSERT_EQ (TSTATUS_SUCCESS, send (c.bytes));
        endTransfer();

        KivSimInterface back {};
        ASSERT_TRUE (cameBack (serial, before, back));
        EXPECT_EQ (back.release, c.release);
        EXPECT_STREQ (back.model, "kiv16");
        // send() always targets index 0, so the interface must go before the next case plugs its
        // own.
        sim.unplug (serial);
    }
}

TEST_F (SimFirmwareTest, OnlyTheLastSegmentReboots)
{
    kivsim_dfu_set_speed (0);
    const auto serial = sim.plug ("kiv16", "SEG");
    const auto before = sim.list().at (0).connectionId;
    // Two segments of 40 and 30 bytes, sent one by one; version 5.1.2 makes the release 0x0512.
    testsupport::FirmwareImageBuilder builder (vendorId, kiv16, { 40, 30 });
    builder.version[0] = 5;
    builder.version[1] = 1;
    builder.version[2] = 2;

    ASSERT_EQ (TSTATUS_SUCCESS, send (builder.segmentBytes (0), 0, TDFU_FLAG_MORE_SEGMENTS));
    endTransfer();
    // Gives a wrongly started reboot time to show. The delay set in SetUp is far shorter than this
    // wait, so the interface would be gone or back under a new id.
    std::this_thread::sleep_for (std::chrono::milliseconds (200));
    ASSERT_EQ (sim.list().size(), 1u);
    EXPECT_EQ (sim.list()[0].connectionId, before);

    // Segment 1 without the flag is the last one. It carries no header, so the release checked
    // below can only come from what the interface kept of segment 0.
    ASSERT_EQ (TSTATUS_SUCCESS, send (builder.segmentBytes (1), 1, 0));
    endTransfer();
    KivSimInterface back {};
    ASSERT_TRUE (cameBack (serial, before, back));
    EXPECT_EQ (back.release, 0x0512u) << "the header travelled in the first segment";
}

TEST_F (SimFirmwareTest, AnInterfaceThatNeverComesBackStaysUnplugged)
{
    kivsim_dfu_set_speed (0);
    // Replaces the delay from SetUp: the interface leaves for its reboot and no return follows.
    kivsim_dfu_set_reboot_delay (KIVSIM_DFU_NEVER_BACK);
    sim.plug ("kiv16", "GONE");

    ASSERT_EQ (TSTATUS_SUCCESS, send (image (4, 2, 0)));
    endTransfer();
    // First waits for the interface to vanish; the sleep and second look then show that it does
    // not return later.
    EXPECT_TRUE (waitFor ([] { return testsupport::SimulatedInterfaces::list().empty(); }));
    std::this_thread::sleep_for (std::chrono::milliseconds (300));
    EXPECT_TRUE (sim.list().empty());
}

TEST_F (SimFirmwareTest, UnpluggingEverythingKeepsARebootingInterfaceAway)
{
    kivsim_dfu_set_speed (0);
    // Longer than in SetUp, so that the unplugging below falls into the time the interface is
    // away.
    kivsim_dfu_set_reboot_delay (200);
    sim.plug ("kiv16", "AWAY");

    ASSERT_EQ (TSTATUS_SUCCESS, send (image (4, 2, 0)));
    endTransfer();
    kivsim_unplug_all();
    // Twice the reboot delay, so a return that was still pending would have shown up in the list
    // by now.
    std::this_thread::sleep_for (std::chrono::milliseconds (400));
    EXPECT_TRUE (sim.list().empty());
}

TEST_F (SimFirmwareTest, ARevertRestoresTheFactoryImageAndItsRelease)
{
    kivsim_dfu_set_speed (0);
    // Plugged with a release other than the factory one; with the default of 0x0105 the check at
    // the end would pass even if the revert changed nothing.
    const auto serial = sim.plug ("kiv16", "FACT", 0x0420);
    const auto before = sim.list().at (0).connectionId;

    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_StartDfuRevertToFactoryImage (0, 0));
    endTransfer();

    KivSimInterface back {};
    ASSERT_TRUE (cameBack (serial, before, back));
    EXPECT_EQ (back.release, kiv16DefaultRelease);
    const auto log = transfers();
    // A revert is logged like a download, as one entry with its own kind.
    ASSERT_EQ (log.size(), 1u);
    EXPECT_EQ (log[0].kind, KIVSIM_DFU_REVERT);
    EXPECT_EQ (log[0].state, (uint32_t) TDFU_STATE_FINISHED);
}

TEST_F (SimFirmwareTest, AnUploadReadsBackTheDownloadedImageElseTheFactoryImage)
{
    kivsim_dfu_set_speed (0);
    const auto serial = sim.plug ("kiv16", "UP");
    const auto before = sim.list().at (0).connectionId;

    // Nothing has been downloaded yet, so this reads the factory image; only its being non-empty
    // is checked.
    const auto factory = upload();
    EXPECT_FALSE (factory.empty());

    const auto bytes = image (4, 2, 0);
    ASSERT_EQ (TSTATUS_SUCCESS, send (bytes));
    endTransfer();
    KivSimInterface back {};
    ASSERT_TRUE (cameBack (serial, before, back));
    // Read after the reboot, so the downloaded image has to survive the change of connection, byte
    // for byte.
    EXPECT_EQ (upload(), bytes);
}

TEST_F (SimFirmwareTest, AFailingSegmentFailsHalfwayAndDoesNotReboot)
{
    kivsim_dfu_set_speed (0);
    // Segment 0 is accepted and then breaks off at half its length, so of 1000 bytes 500 are
    // reported as done.
    kivsim_dfu_fail_segment (0);
    sim.plug ("kiv16", "HALF");
    const auto before = sim.list().at (0).connectionId;

    // Sent as the last segment, which would reboot the interface on success, so the unchanged
    // connection id at the end says something.
    ASSERT_EQ (TSTATUS_SUCCESS, send (std::vector<uint8_t> (1000, 1)));
    ASSERT_TRUE (waitFor (transferEnded));
    const auto s = status();
    EXPECT_EQ (s.state, KIVSIM_DFU_FAILED_STATE);
    EXPECT_EQ (s.done, 500u);
    // Unloading alone takes the status from failed back to idle; no TUSBAUDIO_EndDfuProc() is
    // needed before it.
    EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_UnloadFirmwareImage());
    EXPECT_EQ (status().state, (uint32_t) TDFU_STATE_IDLE);

    std::this_thread::sleep_for (std::chrono::milliseconds (150));
    ASSERT_EQ (sim.list().size(), 1u);
    EXPECT_EQ (sim.list()[0].connectionId, before);
}

TEST_F (SimFirmwareTest, ALaterSegmentsRefusedStartLeavesNothingForTheNextDownload)
{
    kivsim_dfu_set_speed (0);
    const auto serial = sim.plug ("kiv16", "AGAIN");
    const auto before = sim.list().at (0).connectionId;
    const auto whole = image (4, 2, 0, { 64, 32 });
    // The second segment is the last 32 bytes. Everything before it, the header and the 64-byte
    // segment, goes first, so the two parts joined give the whole image again.
    const std::vector<uint8_t> first (whole.begin(), whole.end() - 32), second (whole.end() - 32, whole.end());

    // The first segment is written; the second one's start is refused.
    kivsim_dfu_fail_segment_start (1);
    ASSERT_EQ (TSTATUS_SUCCESS, send (first, 0, TDFU_FLAG_MORE_SEGMENTS));
    endTransfer();
    // The load inside send() succeeds and the start is what fails, so an image remains loaded and
    // is unloaded next.
    EXPECT_EQ (Status::requestFailed, send (second, 1, 0));
    TUSBAUDIO_UnloadFirmwareImage();
    // The refused start leaves no entry, so only the first segment is in the log.
    EXPECT_EQ (transfers().size(), 1u);

    // Tried again from segment 0: the interface holds this download's segments only.
    kivsim_dfu_fail_segment_start (KIVSIM_DFU_NO_SEGMENT);
    ASSERT_EQ (TSTATUS_SUCCESS, send (first, 0, TDFU_FLAG_MORE_SEGMENTS));
    endTransfer();
    ASSERT_EQ (TSTATUS_SUCCESS, send (second, 1, 0));
    endTransfer();

    KivSimInterface back {};
    ASSERT_TRUE (cameBack (serial, before, back));
    EXPECT_EQ (back.release, 0x0420u);
    // Had the interface kept the segment from the broken attempt, the upload would hold the first
    // part twice and differ from the whole image.
    EXPECT_EQ (upload(), whole);
}

TEST_F (SimFirmwareTest, UnpluggingTheInterfaceFailsItsTransfer)
{
    // Slow enough for 5000 bytes to be still under way when the interface is pulled; at speed 0
    // the transfer could finish first.
    kivsim_dfu_set_speed (1000);
    sim.plug ("kiv16", "PULL");

    ASSERT_EQ (TSTATUS_SUCCESS, send (std::vector<uint8_t> (5000, 2)));
    sim.unplug ("PULL");
    ASSERT_TRUE (waitFor (transferEnded));
    EXPECT_EQ (status().state, KIVSIM_DFU_FAILED_STATE);
}

TEST_F (SimFirmwareTest, RefusesWhatCannotBeDone)
{
    sim.plug ("kiv16", "NO");
    const std::vector<uint8_t> bytes (100, 3);
    uint32_t size = 0;

    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_StartDfuDownload (0, 0, 0)) << "nothing loaded";
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_LoadFirmwareImageFromBuffer (nullptr, 10, 0));
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_LoadFirmwareImageFromBuffer (bytes.data(), 0, 0));
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_GetFirmwareImageSize (&size, 1)) << "nothing uploaded";

    // With an image loaded, the next two refusals can only come from the index and the flags, not
    // from a missing image.
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_LoadFirmwareImageFromBuffer (bytes.data(), (uint32_t) bytes.size(), 0));
    EXPECT_EQ (Status::noSuchDevice, TUSBAUDIO_StartDfuDownload (1, 0, 0));
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_StartDfuDownload (0, 0, 0x20));

    // At this speed the 100 bytes must keep the driver busy through all the calls below; a faster
    // transfer could end between them and change their answers.
    kivsim_dfu_set_speed (100);
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_StartDfuDownload (0, 0, TDFU_FLAG_MORE_SEGMENTS));
    EXPECT_EQ (Status::busy, TUSBAUDIO_StartDfuDownload (0, 1, 0));
    EXPECT_EQ (Status::busy, TUSBAUDIO_StartDfuRevertToFactoryImage (0, 0));
    EXPECT_EQ (Status::busy, TUSBAUDIO_StartDfuUpload (0, 0, 0));
    EXPECT_EQ (Status::busy, TUSBAUDIO_LoadFirmwareImageFromBuffer (bytes.data(), (uint32_t) bytes.size(), 0));
    EXPECT_EQ (Status::busy, TUSBAUDIO_EndDfuProc());
    EXPECT_EQ (Status::busy, TUSBAUDIO_UnloadFirmwareImage());
    // Only the running download is logged; the starts refused before and during it add nothing.
    EXPECT_EQ (transfers().size(), 1u);
}

TEST_F (SimFirmwareTest, FaultHooksMakeEachStepFail)
{
    // One way for a step to fail: arm(1) sets the fault, arm(0) clears it, and step returns the
    // status of the call it should hit.
    struct FaultCase
    {
        const char* name;
        void (*arm) (int);
        std::function<uint32_t()> step;
    };

    const std::vector<uint8_t> bytes (100, 4);
    // Hooks that take a segment number or a mode instead of on and off are wrapped in a small
    // lambda. These capture nothing, which lets them convert to the plain function pointer.
    const FaultCase cases[] = {
        { "load", kivsim_dfu_fail_load, [&] { return TUSBAUDIO_LoadFirmwareImageFromBuffer (bytes.data(), 100, 0); } },
        { "start", kivsim_dfu_fail_start, [&] { return send (bytes); } },
        { "later segment's start", [] (int on) { kivsim_dfu_fail_segment_start (on ? 1 : KIVSIM_DFU_NO_SEGMENT); },
          [&] { return send (bytes, 1); } },
        { "status", kivsim_dfu_fail_status, [] { uint32_t s, d, t; return TUSBAUDIO_GetDfuStatus (&s, &d, &t, nullptr); } },
        { "revert busy", [] (int on) { kivsim_dfu_set_revert_fault (on ? KIVSIM_DFU_REVERT_BUSY : KIVSIM_DFU_REVERT_OK); },
          [] { return TUSBAUDIO_StartDfuRevertToFactoryImage (0, 0); } },
    };

    sim.plug ("kiv16", "FAULT");
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        c.arm (1);
        EXPECT_NE (TSTATUS_SUCCESS, c.step());
        // Cleared before the next case, since the steps overlap: a load fault left on would make
        // send() fail in its load and never reach the start.
        c.arm (0);
    }
    EXPECT_TRUE (transfers().empty());
}

TEST_F (SimFirmwareTest, AFailingRevertEndsInTheFailedStateWithoutReboot)
{
    kivsim_dfu_set_speed (0);
    kivsim_dfu_set_revert_fault (KIVSIM_DFU_REVERT_FAILS);
    // Release 0x0420 differs from the factory's 0x0105, so a revert that took effect after all
    // would show in the last check.
    sim.plug ("kiv16", "RF", 0x0420);

    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_StartDfuRevertToFactoryImage (0, 0));
    ASSERT_TRUE (waitFor (transferEnded));
    EXPECT_EQ (status().state, KIVSIM_DFU_FAILED_STATE);
    std::this_thread::sleep_for (std::chrono::milliseconds (150));
    ASSERT_EQ (sim.list().size(), 1u);
    EXPECT_EQ (sim.list()[0].release, 0x0420u);
}
