// Firmware download, upload and factory-image revert against a simulated KIV 16, with the
// real message loop: startDownload on a worker thread, the status timer on the message thread.

#include "DfuTestFixture.h"

#include "device/UacStatus.h"
#include "sim/SimStatus.h"
#include "tests/support/DebugCapture.h"

#include <functional>
#include <thread>

using namespace UacLib;
using dfutest::DfuRecorder;
using dfutest::DeviceRecorder;
using dfutest::DfuTestFixture;
using testsupport::FirmwareImageBuilder;
using testsupport::runMessageLoopUntil;

namespace
{
// Release the interface reports before a download and again after a factory revert. It differs
// from the 0x0420 the test image brings, so a test can tell which firmware came back.
constexpr int kiv16DefaultRelease = 0x0105;

/** startDownload on a worker thread. However the test ends, the held loads are let go, the
    message loop runs the status timer that ends the transfers, and the worker is waited for. */
struct DownloadWorker
{
    // The thread starts inside the initialiser and writes to result through this, so the object
    // must stay where it was built, and dfu must outlive it.
    explicit DownloadWorker (UsbDfu& dfu) : thread ([this, &dfu] { result = dfu.startDownload(); }) {}
    ~DownloadWorker() { finish(); }

    /** Whether startDownload returned. */
    bool finish()
    {
        // Comes first because a worker stuck in a held load could never set result, and the wait
        // below would use up its whole time limit.
        kivsim_dfu_hold_loads (0);
        const bool returned = runMessageLoopUntil ([this] { return result.load() >= 0; }, 20000);
        // A test may call finish itself and the destructor calls it again; the second time result
        // is already set and the thread is no longer joinable, so nothing happens.
        if (thread.joinable())
            thread.join();
        return returned;
    }

    // -1 means startDownload has not returned. Declared before thread because members are
    // initialised in declaration order and the new thread may write here at once.
    std::atomic<int> result { -1 };
    std::thread thread;
};

class UsbDfuTest : public DfuTestFixture
{
protected:
    // Tests take the first segment's size from segmentBytes (0), not from the 3000 given here.
    FirmwareImageBuilder image { KIV_VENDOR_ID, dfutest::kiv16, { 3000, 2000, 1500 } };
    // A fixture member, so it outlives every UsbDfu a test body creates and registers it with.
    DfuRecorder recorder;

    /** A UsbDfu for the plugged KIV 16 with the three-segment image loaded. */
    std::unique_ptr<UsbDfu> loadedDfu (UsbDevice* device)
    {
        // The load is checked with EXPECT because the fatal ASSERT macros only compile in
        // functions returning void. A failed load therefore still hands back a UsbDfu.
        auto dfu = std::make_unique<UsbDfu> (device);
        dfu->addListener (&recorder);
        EXPECT_EQ (dfu->loadFirmwareFile (writeFile (image.build()), true), statusSuccess);
        return dfu;
    }

    /** Waits for something another thread does while the message loop stands still. */
    static bool waitWithoutMessages (const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (! condition())
        {
            // The condition gets one last look at the deadline, so a change that arrives between
            // the two checks still counts.
            if (juce::Time::getMillisecondCounter() >= end)
                return condition();
            // Yields without dispatching messages, so the status timer cannot fire during the
            // wait.
            std::this_thread::yield();
        }
        return true;
    }

    // Looks only at the newest entry of the driver's log; with nothing sent yet the answer is
    // false.
    bool transferRunning()
    {
        const auto log = transfers();
        return ! log.empty() && log.back().state == TDFU_STATE_BUSY;
    }
};
} // namespace

TEST_F (UsbDfuTest, SendsThreeSegmentsWithTheirFlagsAndProgressAddsUpToTheTotal)
{
    // The speed must not be 0 here: segments would end at once and no progress report could fall
    // inside the second one.
    kivsim_dfu_set_speed (40000);
    auto dfu = loadedDfu (plug());

    EXPECT_EQ (runDownload (*dfu), statusSuccess);
    EXPECT_EQ (dfu->getStatus(), (int) TDFU_STATE_FINISHED);

    const auto sent = transfers();
    ASSERT_EQ (sent.size(), 3u);
    // Indexed by segment: the last one is the only one sent without 0x10.
    const uint32_t flags[] = { 0x10, 0x10, 0 };
    juce::uint64 total = 0;
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (sent[i].kind, KIVSIM_DFU_DOWNLOAD);
        EXPECT_EQ (sent[i].deviceIndex, 0u);
        EXPECT_EQ (sent[i].segment, i);
        EXPECT_EQ (sent[i].flags, flags[i]);
        EXPECT_EQ (sent[i].checksum, checksum (image.segmentBytes (i)));
        EXPECT_EQ (sent[i].state, (uint32_t) TDFU_STATE_FINISHED);
        total += sent[i].size;
    }

    // Progress counts the finished segments plus the running one, out of all three.
    ASSERT_FALSE (recorder.progress.empty());
    const auto firstSegment = sent[0].size;
    bool sawSecondSegmentRunning = false;
    for (size_t i = 0; i < recorder.progress.size(); ++i)
    {
        const auto [done, of] = recorder.progress[i];
        EXPECT_EQ (of, total);
        EXPECT_LE (done, total);
        if (i > 0)
        {
            // Strictly rising, so a repeated value fails as much as a count that starts over with
            // a new segment.
            EXPECT_GT (done, recorder.progress[i - 1].first);
        }
        // Both bounds are exclusive. With segments of 3000 and 2000, a report of 3500 proves the
        // second was seen running, while 3000 and 5000 could come from finished segments alone.
        sawSecondSegmentRunning |= done > firstSegment && done < firstSegment + sent[1].size;
    }
    EXPECT_TRUE (sawSecondSegmentRunning);
    EXPECT_EQ (recorder.progress.back().first, total);
    EXPECT_EQ (recorder.statuses.back(), (int) TDFU_STATE_FINISHED);
}

TEST_F (UsbDfuTest, TheInterfaceComesBackWithTheReleaseNumberOfTheNewImage)
{
    // Plugged with the old release on purpose, so that 0x0420 can only come from the downloaded
    // image.
    auto* device = plug ("kiv16", dfutest::kiv16, kiv16DefaultRelease);
    DeviceRecorder arrivals;
    // The recorder is local while devices belongs to the fixture, hence the removal at the end of
    // the test.
    devices->addListener (&arrivals);
    auto dfu = loadedDfu (device);

    ASSERT_EQ (runDownload (*dfu), statusSuccess);
    dfu.reset();

    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! arrivals.added.empty(); }));
    // A reboot shows up as exactly one removal and one arrival.
    EXPECT_EQ (arrivals.removed, 1);
    EXPECT_EQ (arrivals.added, std::vector<int> { 0x0420 });

    // Looked up afresh, since the device pointer from before the reboot stands for the connection
    // that was removed.
    const auto back = devices->getDevices (KIV_VENDOR_ID, dfutest::kiv16);
    ASSERT_EQ (back.size(), 1);
    // The release is read as a two-digit major number and two single digits: 0x0420 gives 04, 2
    // and 0.
    EXPECT_EQ (back[0]->getVersionString(), "4.2.0");
    // The same serial number shows that this is the interface that left, not another one.
    EXPECT_EQ (back[0]->getSerialNumber(), juce::String (serial));
    devices->removeListener (&arrivals);
}

TEST_F (UsbDfuTest, AnImageGivenAsBytesIsSentAsGivenAndCheckedLikeAFile)
{
    auto* device = plug();
    UsbDfu dfu (device);

    const auto raw = std::vector<uint8_t> (64, 0x5a);
    EXPECT_EQ (dfu.loadFirmwareImage (juce::MemoryBlock (raw.data(), raw.size()), true), statusFileUnreadable);
    // Empty data is refused even when no magic is required.
    EXPECT_EQ (dfu.loadFirmwareImage ({}, false), statusFileUnreadable);

    const auto bytes = image.build();
    // The same object takes a good image after two refused ones, so a failed load does not spoil
    // it.
    ASSERT_EQ (dfu.loadFirmwareImage (juce::MemoryBlock (bytes.data(), bytes.size()), true), statusSuccess);
    EXPECT_EQ (runDownload (dfu), statusSuccess);

    const auto sent = transfers();
    ASSERT_EQ (sent.size(), 3u);
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ (sent[i].checksum, checksum (image.segmentBytes (i)));
}

TEST_F (UsbDfuTest, AFailingSegmentEndsTheDownloadThereWithAFailedStatus)
{
    // Segments count from 0, so this is the second of three: one finishes, one fails, and the
    // third must not appear in the log.
    kivsim_dfu_fail_segment (1);
    auto dfu = loadedDfu (plug());
    // Taken before the download; an interface that rebooted would show another connectionId, even
    // if it were back in the list by the time of the check.
    const auto before = sim.list();

    EXPECT_EQ (runDownload (*dfu), statusFailure);
    EXPECT_EQ (dfu->getStatus(), (int) TDFU_STATE_FAILED);
    EXPECT_TRUE (dfu->didTransferFail()) << "the driver took the segment, then failed it";
    ASSERT_FALSE (recorder.statuses.empty());
    EXPECT_EQ (recorder.statuses.back(), (int) TDFU_STATE_FAILED);

    const auto sent = transfers();
    ASSERT_EQ (sent.size(), 2u) << "nothing is sent after the failed segment";
    EXPECT_EQ (sent[0].state, (uint32_t) TDFU_STATE_FINISHED);
    EXPECT_EQ (sent[1].state, KIVSIM_DFU_FAILED_STATE);

    // Gives a wrongly triggered reboot time to show before the list is compared.
    testsupport::runMessageLoopFor (500);
    ASSERT_EQ (sim.list().size(), 1u);
    EXPECT_EQ (sim.list()[0].connectionId, before.at (0).connectionId) << "a failed download does not reboot";
}

TEST_F (UsbDfuTest, SegmentsThatStartAndEndBetweenTwoStatusReadsStillComplete)
{
    // At speed 0 a segment is over before the status timer can read it as busy, so completion must
    // not depend on having seen that state.
    kivsim_dfu_set_speed (0);
    auto dfu = loadedDfu (plug());

    EXPECT_EQ (runDownload (*dfu), statusSuccess);
    EXPECT_EQ (transfers().size(), 3u);
    EXPECT_EQ (dfu->getStatus(), (int) TDFU_STATE_FINISHED);
    EXPECT_EQ (recorder.progress.back().first, image.segmentBytes (0).size() + 2000u + 1500u);
}

TEST_F (UsbDfuTest, DriverStepsThatFailEndTheDownloadWithFailure)
{
    // One row for each step the driver can refuse. arm (1) switches the fault on and arm (0)
    // switches it off; the lambdas capture nothing, so they convert to the plain function pointer.
    struct StepCase
    {
        const char* name;
        void (*arm) (int);
        size_t transfersStarted;
        bool transferFailed;   // the driver had written a segment of the download
    };

    // A refused load or start leaves no entry in the transfer log. Refusing segment 1 therefore
    // leaves one entry, for segment 0, and refusing segment 2 leaves two. didTransferFail turns
    // true as soon as one segment has been written.
    const StepCase cases[] = {
        { "load", kivsim_dfu_fail_load, 0, false },
        { "start", kivsim_dfu_fail_start, 0, false },
        { "later segment's start", [] (int on) { kivsim_dfu_fail_segment_start (on ? 1 : KIVSIM_DFU_NO_SEGMENT); }, 1, true },
        { "last segment's start", [] (int on) { kivsim_dfu_fail_segment_start (on ? 2 : KIVSIM_DFU_NO_SEGMENT); }, 2, true },
    };

    auto* device = plug();
    kivsim_dfu_set_speed (0);
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The log is shared by all cases, and transfersStarted counts from zero for each.
        kivsim_dfu_clear_log();
        c.arm (1);
        auto dfu = loadedDfu (device);

        EXPECT_EQ (runDownload (*dfu), statusFailure);
        EXPECT_EQ (transfers().size(), c.transfersStarted);
        EXPECT_EQ (dfu->getStatus(), (int) TDFU_STATE_FAILED);
        EXPECT_EQ (dfu->didTransferFail(), c.transferFailed);
        // The checks above do not abort the test, so this line is reached after a mismatch too and
        // the fault does not leak into the next case.
        c.arm (0);
    }
}

TEST_F (UsbDfuTest, ARefusedStartWritesTheDriversStatusText)
{
    kivsim_dfu_fail_start (1);
    testsupport::DebugCapture log;
    auto dfu = loadedDfu (plug());

    EXPECT_EQ (runDownload (*dfu), statusFailure);
    // The expected text comes from the driver's own function, so the test holds no copy of the
    // wording.
    EXPECT_TRUE (log.contains (devices->getDriver().TUSBAUDIO_StatusCodeStringA (kivsim::SimStatus::requestFailed)));
}

TEST_F (UsbDfuTest, AStatusThatCannotBeReadEndsTheDownloadWithoutHanging)
{
    kivsim_dfu_fail_status (1);
    testsupport::DebugCapture log;
    auto dfu = loadedDfu (plug());

    EXPECT_EQ (runDownload (*dfu), statusFailure);
    EXPECT_TRUE (log.contains ("ERROR: No firmware transfer status from the driver"));
    EXPECT_EQ (dfu->getStatus(), (int) TDFU_STATE_FAILED);
    // The segment had been started when its status was lost, so this counts as a failed transfer,
    // unlike a refused start.
    EXPECT_TRUE (dfu->didTransferFail());
}

TEST_F (UsbDfuTest, StartDownloadIsRefusedOnTheMessageThread)
{
    auto dfu = loadedDfu (plug());
    // The test body runs on the message thread. startDownload waits for the status timer, which
    // needs that same thread, so it has to refuse rather than wait for itself.
    EXPECT_EQ (dfu->startDownload(), statusFailure);
    EXPECT_TRUE (transfers().empty());
}

TEST_F (UsbDfuTest, WithoutADeviceEveryOperationFails)
{
    // An interface is connected, so the failures below come from the null device and not from an
    // empty bus.
    plug();
    UsbDfu dfu (nullptr);
    // Loading and checking a file needs no device; only the transfers do.
    EXPECT_EQ (dfu.loadFirmwareFile (writeFile (image.build()), true), statusSuccess);
    EXPECT_EQ (runDownload (dfu), statusFailure);
    EXPECT_EQ (dfu.revertToFactoryImage(), statusFailure);
    EXPECT_EQ (dfu.startUpload(), statusFailure);
    EXPECT_TRUE (transfers().empty());
}

TEST_F (UsbDfuTest, ARevertWhileADownloadRunsGives13)
{
    // Slow enough that the download is still running when both reverts are tried.
    kivsim_dfu_set_speed (4000);
    auto dfu = loadedDfu (plug());

    // Declared after dfu and so destroyed first: the thread is joined before the object it uses
    // goes away, even when a check fails.
    DownloadWorker worker (*dfu);
    EXPECT_TRUE (runMessageLoopUntil ([&] { return transferRunning(); }));

    EXPECT_EQ (dfu->revertToFactoryImage(), statusDfuBusy);
    // This second object has no transfer of its own, so its busy answer can only come from asking
    // the driver.
    UsbDfu other (devices->getDevices (KIV_VENDOR_ID, dfutest::kiv16)[0]);
    EXPECT_EQ (other.revertToFactoryImage(), statusDfuBusy) << "the driver itself is busy";

    // Lets the remaining segments end at once instead of running out at the slow speed.
    kivsim_dfu_set_speed (0);
    EXPECT_TRUE (worker.finish());
    EXPECT_EQ (worker.result.load(), statusSuccess);
}

TEST_F (UsbDfuTest, ARevertWhoseStatusCannotBeReadGives12)
{
    auto dfu = loadedDfu (plug());
    // The revert reads the driver's status before it starts anything, so with that read failing
    // the transfer log stays empty.
    kivsim_dfu_fail_status (1);
    EXPECT_EQ (dfu->revertToFactoryImage(), statusDfuStatusUnavailable);
    EXPECT_TRUE (transfers().empty());
}

TEST_F (UsbDfuTest, AGoodRevertStaysPendingUntilItEndsAndBringsTheFactoryReleaseBack)
{
    kivsim_dfu_set_speed (200000);
    // Plugged with a release other than the factory one, so that the arrival checked at the end
    // shows a real change.
    plug ("kiv16", dfutest::kiv16, 0x0420);
    DeviceRecorder arrivals;
    devices->addListener (&arrivals);
    UsbDfu dfu (devices->getDevices (KIV_VENDOR_ID, dfutest::kiv16)[0]);
    dfu.addListener (&recorder);

    ASSERT_EQ (dfu.revertToFactoryImage(), statusSuccess);
    EXPECT_EQ (dfu.getStatus(), (int) TDFU_STATE_BUSY) << "pending until the status timer sees it end";
    // A pending revert shows in getStatus but not in isBusy, so callers waiting for it to end must
    // watch getStatus.
    EXPECT_FALSE (dfu.isBusy());

    ASSERT_TRUE (runMessageLoopUntil ([&] { return dfu.getStatus() != (int) TDFU_STATE_BUSY; }));
    EXPECT_EQ (dfu.getStatus(), (int) TDFU_STATE_FINISHED);
    EXPECT_EQ (recorder.statuses.back(), (int) TDFU_STATE_FINISHED);
    EXPECT_FALSE (recorder.progress.empty());

    const auto sent = transfers();
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].kind, KIVSIM_DFU_REVERT);

    // The transfer ending and the interface returning are separate events, so the arrival needs a
    // wait of its own.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! arrivals.added.empty(); }));
    EXPECT_EQ (arrivals.added, std::vector<int> { kiv16DefaultRelease });
    devices->removeListener (&arrivals);
}

TEST_F (UsbDfuTest, ARevertTheDriverRefusesOrThatFailsIsReported)
{
    // started is what revertToFactoryImage returns; endStatus is what getStatus settles on
    // afterwards.
    struct RevertCase
    {
        int fault;
        int started;
        int endStatus;
    };

    // A busy driver refuses the call itself. In the second case the call succeeds and the failure
    // only shows later, through the status timer.
    const RevertCase cases[] = {
        { KIVSIM_DFU_REVERT_BUSY, statusFailure, (int) TDFU_STATE_FAILED },
        { KIVSIM_DFU_REVERT_FAILS, statusSuccess, (int) TDFU_STATE_FAILED },
    };

    auto* device = plug();
    kivsim_dfu_set_speed (0);
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.fault);
        kivsim_dfu_set_revert_fault (c.fault);
        UsbDfu dfu (device);

        EXPECT_EQ (dfu.revertToFactoryImage(), c.started);
        // After a refusal the status is already failed and this returns immediately.
        EXPECT_TRUE (runMessageLoopUntil ([&] { return dfu.getStatus() != (int) TDFU_STATE_BUSY; }));
        EXPECT_EQ (dfu.getStatus(), c.endStatus);
    }
    EXPECT_EQ (sim.list().size(), 1u) << "no reboot";
}

TEST_F (UsbDfuTest, AnUploadReadsBackTheImageDownloadedBefore)
{
    kivsim_dfu_set_speed (0);
    auto dfu = loadedDfu (plug());
    DeviceRecorder arrivals;
    devices->addListener (&arrivals);
    ASSERT_EQ (runDownload (*dfu), statusSuccess);
    // The upload needs the interface back from its reboot, and the device object of the new
    // connection.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! arrivals.added.empty(); }));
    devices->removeListener (&arrivals);

    UsbDfu upload (devices->getDevices (KIV_VENDOR_ID, dfutest::kiv16)[0]);
    ASSERT_EQ (upload.startUpload(), statusSuccess);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return upload.getStatus() != (int) TDFU_STATE_BUSY; }));
    EXPECT_EQ (upload.getStatus(), (int) TDFU_STATE_FINISHED);

    // The uploaded image is the plain run of all segments in order, with nothing between them.
    std::vector<uint8_t> expected;
    for (size_t i = 0; i < 3; ++i)
    {
        const auto segment = image.segmentBytes (i);
        expected.insert (expected.end(), segment.begin(), segment.end());
    }
    EXPECT_EQ (bytesOf (upload.getImage().getBytes()), expected);
}

TEST_F (UsbDfuTest, FirmwareGoesOnlyToTheInterfaceTheDriverAddresses)
{
    // The driver's firmware calls go to enumeration index 0: the first interface plugged in.
    kivsim_dfu_set_speed (0);
    // Keeps the interface that took its image from returning, which could upset the plug order set
    // up for the next round.
    kivsim_dfu_set_reboot_delay (KIVSIM_DFU_NEVER_BACK);

    for (bool rackFirst : { true, false })
    {
        SCOPED_TRACE (rackFirst ? "KIV 16 plugged first" : "KIV 8 plugged first");
        kivsim_unplug_all();
        kivsim_dfu_clear_log();
        const auto first = sim.plug (rackFirst ? "kiv16" : "kiv8");
        sim.plug (rackFirst ? "kiv8" : "kiv16");
        // Rebuilt after both are plugged, so that no device from the previous round is used.
        devices = std::make_unique<UsbDevices>();

        auto* rack = devices->getDevices (KIV_VENDOR_ID, dfutest::kiv16).getFirst();
        auto* eight = devices->getDevices (KIV_VENDOR_ID, 7).getFirst();
        ASSERT_TRUE (rack != nullptr && eight != nullptr);
        auto* addressed = rackFirst ? rack : eight;
        auto* other = rackFirst ? eight : rack;

        // An image checked for the second interface is never written into the first.
        UsbDfu refused (other);
        FirmwareImageBuilder otherImage (KIV_VENDOR_ID, (uint16_t) other->getProductId(), { 1000 });
        // The image matches the interface, so loading succeeds; the refusal comes only when a
        // transfer is asked for.
        ASSERT_EQ (refused.loadFirmwareFile (writeFile (otherImage.build(), "other.bin"), true), statusSuccess);
        testsupport::DebugCapture log;
        EXPECT_EQ (runDownload (refused), statusFailure);
        EXPECT_EQ (refused.revertToFactoryImage(), statusFailure);
        EXPECT_EQ (refused.startUpload(), statusFailure);
        EXPECT_TRUE (log.contains ("ERROR: Firmware transfer refused: the interface is not the first one connected"));
        // All three operations were turned down before reaching the driver.
        EXPECT_TRUE (transfers().empty());
        EXPECT_EQ (refused.getStatus(), (int) TDFU_STATE_FAILED);

        // The first interface takes its own image.
        UsbDfu accepted (addressed);
        FirmwareImageBuilder ownImage (KIV_VENDOR_ID, (uint16_t) addressed->getProductId(), { 1000, 500 });
        ASSERT_EQ (accepted.loadFirmwareFile (writeFile (ownImage.build(), "own.bin"), true), statusSuccess);
        EXPECT_EQ (runDownload (accepted), statusSuccess);
        const auto sent = transfers();
        ASSERT_EQ (sent.size(), 2u);
        // The serial number returned by the first plug call identifies which interface the driver
        // really wrote to.
        EXPECT_EQ (std::string (sent[0].serial), first);
        EXPECT_EQ (std::string (sent[1].serial), first);
    }
}

TEST_F (UsbDfuTest, ATransferThatStopsMovingFailsAfterTheStallLimit)
{
    kivsim_dfu_set_stalled (1);
    testsupport::DebugCapture log;
    auto dfu = loadedDfu (plug());
    // The limit is in milliseconds and the message gives seconds: 300 becomes 0.3 s.
    dfu->setStallLimit (300);

    EXPECT_EQ (runDownload (*dfu), statusFailure);
    EXPECT_TRUE (log.contains ("ERROR: Firmware transfer stalled: no progress for 0.3 s"));
    EXPECT_EQ (dfu->getStatus(), (int) TDFU_STATE_FAILED);
    EXPECT_TRUE (dfu->didTransferFail());
    ASSERT_FALSE (recorder.statuses.empty());
    EXPECT_EQ (recorder.statuses.back(), (int) TDFU_STATE_FAILED);
    EXPECT_EQ (transfers().size(), 1u) << "nothing is sent after the stalled segment";
}

TEST_F (UsbDfuTest, TheMessageThreadNeverWaitsForAnImageBeingLoaded)
{
    kivsim_dfu_set_speed (0);
    auto dfu = loadedDfu (plug());

    // Every segment's load waits in the driver until released; meanwhile the message
    // thread still runs the status timer and answers at once.
    kivsim_dfu_hold_loads (1);
    DownloadWorker worker (*dfu);

    for (int segment = 0; segment < 3; ++segment)
    {
        ASSERT_TRUE (runMessageLoopUntil ([] { return kivsim_dfu_loads_waiting() == 1; }));
        // Only this thread can release the load, so a revert that waited for it would never
        // return.
        EXPECT_EQ (dfu->revertToFactoryImage(), statusDfuBusy);
        EXPECT_EQ (kivsim_dfu_loads_waiting(), 1u) << "the load is still under way, segment " << segment;
        EXPECT_EQ (dfu->getStatus(), (int) TDFU_STATE_BUSY);

        // The released load goes on to start its segment without the message thread. The
        // loop must not run before the loads are held again: its status timer ends the
        // segment (at once, at speed 0), and the worker would load the next segment unheld.
        kivsim_dfu_hold_loads (0);
        // Segment 0 waits for one log entry, segment 1 for two, segment 2 for three. A worker that
        // has already returned also ends the wait, so an early failure does not cost the full time
        // limit.
        ASSERT_TRUE (waitWithoutMessages ([&] { return transfers().size() == (size_t) segment + 1 || worker.result.load() >= 0; }));
        kivsim_dfu_hold_loads (1);
    }

    // The last round left the loads held; finish releases them before it waits.
    EXPECT_TRUE (worker.finish());
    EXPECT_EQ (worker.result.load(), statusSuccess);
    EXPECT_EQ (transfers().size(), 3u);
}

TEST_F (UsbDfuTest, AListenerRemovingAnotherDuringACallLeavesEveryOtherCalledOnce)
{
    kivsim_dfu_set_speed (0);
    auto dfu = loadedDfu (plug());

    // Asks for the removal on every status call; from the second call on, victim is no longer
    // registered.
    struct Remover : DfuRecorder
    {
        UsbDfu* dfu = nullptr;
        DfuRecorder* victim = nullptr;
        void dfuStatusChanged (UsbDfu* d, int status) override
        {
            DfuRecorder::dfuStatusChanged (d, status);
            dfu->removeListener (victim);
        }
    };

    // Called last first: third, remover (which removes victim), first.
    DfuRecorder first, victim, third;
    Remover remover;
    remover.dfu = dfu.get();
    remover.victim = &victim;
    // With recorder at index 0 these take 1 to 4. Removing victim (2) during remover's call (3)
    // moves remover down to 2, so a plain countdown by index would call remover again.
    dfu->addListener (&first);
    dfu->addListener (&victim);
    dfu->addListener (&remover);
    dfu->addListener (&third);

    EXPECT_EQ (runDownload (*dfu), statusSuccess);
    // Removed before its turn in the very first status call, so it never hears one.
    EXPECT_TRUE (victim.statuses.empty());
    EXPECT_FALSE (first.statuses.empty());
    EXPECT_EQ (first.statuses, third.statuses) << "nobody skipped or called twice";
    EXPECT_EQ (first.statuses, remover.statuses);
}
