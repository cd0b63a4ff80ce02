// The firmware update dialogue on simulated interfaces: its file check, the worker's steps
// through the simulated driver's firmware side, what the body shows, and that the image sent
// is the image checked.

#include "app/update/FirmwareImageDownload.h"
#include "app/update/FirmwareUpdateBody.h"
#include "app/update/FirmwareUpdateDialogue.h"
#include "device/UsbDevice.h"
#include "device/UsbDevices.h"
#include "tests/app/update/FeedServer.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/FirmwareImageBuilder.h"
#include "tests/support/MessageLoop.h"
#include "tests/support/SimulatedInterfaces.h"

#include <gtest/gtest.h>

using testsupport::FirmwareImageBuilder;
using testsupport::runMessageLoopUntil;

namespace
{
// Drives the firmware update dialogue against simulated interfaces and judges it by its status,
// the body's texts and buttons, captured debug lines and the simulated driver's transfer log. A
// test plugs an interface, writes an image file, builds the dialogue on both, then starts the
// update and runs the message loop until the body shows its end. Log entries are compared by
// checksum with the segments the image builder made, so a test sees what reached the driver and
// not just what the dialogue reports. The driver's log and fault settings are reached through free
// functions and shared by the process, so the log is cleared before each test and faults are set
// before the update starts.
constexpr int kiv8 = 7, kiv16 = 10;
constexpr bool noMagic = false, magic = true;

// Counts the calls instead of setting flags, so a callback that arrives twice fails an expectation
// of 1.
struct ListenerRecorder : FirmwareUpdateDialogue::Listener
{
    void firmwareUpdateDialogueClosed() override { ++closed; }
    void firmwareUpdateStarting() override { ++starting; }
    int closed = 0, starting = 0;
};

class FirmwareDialogueTest : public ::testing::Test
{
protected:
    // Members are destroyed in reverse order, so the simulation outlives the recorder. The
    // dialogues are locals of the test bodies and are gone before either, which matters because a
    // dialogue made by makeDialogue keeps a pointer to the recorder.
    testsupport::SimulatedInterfaces sim;
    juce::TemporaryFile folderHolder;
    // The temporary file object picks an unused name without creating anything there, so SetUp can
    // make a directory under that name. It must be declared before this member, which is
    // initialised from it.
    juce::File folder = folderHolder.getFile();
    ListenerRecorder recorder;

    void SetUp() override
    {
        folder.createDirectory();
        kivsim_dfu_set_reboot_delay (100);
        // The tests compare the size of the whole log, so entries left by an earlier test would
        // break their counts.
        kivsim_dfu_clear_log();
    }

    void TearDown() override { folder.deleteRecursively(); }

    /** Plugs an interface and waits until the device list has it. */
    UacLib::UsbDevice* plug (const std::string& model, int productId)
    {
        // The second argument is the name FirmwareFailure later unplugs by, "FW-kiv16" for the
        // kiv16. 0x0105 is the release before any update; the tests tell an updated interface from
        // an untouched one by it.
        sim.plug (model, "FW-" + model, 0x0105);
        auto* devices = UacLib::UsbDevices::getInstance();
        // The result of the wait is not needed: if the device does not turn up, the list fetched
        // next is empty and the caller gets a null pointer.
        runMessageLoopUntil ([&] { return ! devices->getDevices (KIV_VENDOR_ID, productId).isEmpty(); });
        const auto found = devices->getDevices (KIV_VENDOR_ID, productId);
        return found.isEmpty() ? nullptr : found.getFirst();
    }

    juce::String write (const std::vector<uint8_t>& bytes, const juce::String& name = "image.bin")
    {
        const auto file = folder.getChildFile (name);
        file.replaceWithData (bytes.data(), bytes.size());
        return file.getFullPathName();
    }

    // Takes the device pointer, so plug has to come first. The fourth constructor argument is
    // fixed to false here; the factory revert test needs true and builds its dialogue itself. A
    // small maxPolls lets a case run out of polls quickly.
    std::unique_ptr<FirmwareUpdateDialogue> makeDialogue (const juce::String& path, UacLib::UsbDevice* device, bool requireMagic,
                                                          int look = 1, int maxPolls = 10)
    {
        auto d = std::make_unique<FirmwareUpdateDialogue> (path, device, look, false, requireMagic);
        d->setTiming ({ 30, maxPolls });
        d->addListener (&recorder);
        return d;
    }

    /** Presses update through the button and runs until the end is shown. */
    static bool runUpdate (FirmwareUpdateDialogue& d, std::vector<double>* progress = nullptr)
    {
        auto& body = d.getBody();
        // triggerClick posts the click, so the update begins inside the message loop below and not
        // on this line.
        body.getUpdateButton().triggerClick();
        return runMessageLoopUntil ([&] {
            // Sampled each time the condition is evaluated and stored on a change, so neighbouring
            // entries always differ. Values that come and go between two evaluations are not
            // recorded.
            if (progress != nullptr && (progress->empty() || progress->back() != body.getProgress()))
                progress->push_back (body.getProgress());
            // Both are required: the OK button shows that the body has reached its end, and
            // isUpdating that the update itself is over, so the caller can read the status and the
            // log.
            return body.getOkButton().isVisible() && ! d.isUpdating();
        }, 30000);
    }

    static std::vector<KivSimDfuTransfer> transfers()
    {
        std::vector<KivSimDfuTransfer> log (256);
        // The buffer is larger than any test here needs; the returned count cuts it down to the
        // entries that were filled in.
        log.resize (kivsim_dfu_log (log.data(), (uint32_t) log.size()));
        return log;
    }
};

// One row of the file check: the interface to plug, the rule to apply, the file to offer and the
// expected verdict.
struct PreCheck
{
    const char* name;
    const char* model;
    int productId;
    bool requireMagic;
    std::function<std::vector<uint8_t>()> bytes;   // null: the file does not exist
    bool supported;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PreCheck. Failures then show the row's name instead of a dump of its bytes.
void PrintTo (const PreCheck& c, std::ostream* os)
{
    *os << c.name;
}

// Starts from a valid image for the kiv16, so the missing length is what the check has to notice,
// not a wrong product.
std::vector<uint8_t> truncatedHeader()
{
    auto bytes = FirmwareImageBuilder (KIV_VENDOR_ID, kiv16, { 100 }).build();
    bytes.resize (24);
    return bytes;
}

// The rows work in pairs: the same 64 raw bytes pass without the magic rule and are refused with
// it, and so does a path with no file behind it. The last row shows that the strict rule still
// lets a matching image through.
const std::vector<PreCheck> preChecks {
    { "Kiv8AcceptsAMissingPath", "kiv8", kiv8, noMagic, nullptr, true },
    { "Kiv8AcceptsARawFile", "kiv8", kiv8, noMagic, [] { return std::vector<uint8_t> (64, 0x5a); }, true },
    { "Kiv16RefusesAMissingFile", "kiv16", kiv16, magic, nullptr, false },
    { "Kiv16RefusesARawFile", "kiv16", kiv16, magic, [] { return std::vector<uint8_t> (64, 0x5a); }, false },
    { "Kiv16RefusesAnotherProductId", "kiv16", kiv16, magic, [] { return FirmwareImageBuilder (KIV_VENDOR_ID, kiv8, { 100 }).build(); }, false },
    { "Kiv16RefusesATruncatedHeader", "kiv16", kiv16, magic, truncatedHeader, false },
    { "Kiv16AcceptsItsImage", "kiv16", kiv16, magic, [] { return FirmwareImageBuilder (KIV_VENDOR_ID, kiv16, { 100, 50 }).build(); }, true },
};

// Adds the parameter to the shared fixture through WithParamInterface, so that the same fixture
// also serves the plain TEST_F tests.
class FirmwarePreCheck : public FirmwareDialogueTest, public ::testing::WithParamInterface<PreCheck>
{
};
} // namespace

TEST_P (FirmwarePreCheck, AcceptsOnlyWhatTheProductCanLoad)
{
    const auto& c = GetParam();
    auto* device = plug (c.model, c.productId);
    ASSERT_NE (device, nullptr);

    // An empty function stands for a missing file. The folder is new for each test, so nothing can
    // exist under that name.
    const auto path = c.bytes != nullptr ? write (c.bytes()) : folder.getChildFile ("missing.bin").getFullPathName();
    // The verdict is read straight after construction; no update is started in this test.
    EXPECT_EQ (makeDialogue (path, device, c.requireMagic)->isFileSupported(), c.supported);
}

// GoogleTest builds test names from these strings, so a new row needs a unique name made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Files, FirmwarePreCheck, ::testing::ValuesIn (preChecks),
                          [] (const auto& param) { return std::string (param.param.name); });

TEST_F (FirmwareDialogueTest, Kiv16IsUpdatedAndComesBackWithTheImagesRelease)
{
    const FirmwareImageBuilder image (KIV_VENDOR_ID, kiv16, { 30000, 20000, 15000 });
    auto* device = plug ("kiv16", kiv16);
    // Must exist before the update starts, or the worker's lines would be missed.
    testsupport::DebugCapture debug;
    auto dialogue = makeDialogue (write (image.build()), device, magic);
    ASSERT_TRUE (dialogue->isFileSupported());

    std::vector<double> progress;
    ASSERT_TRUE (runUpdate (*dialogue, &progress));

    EXPECT_EQ (dialogue->getStatus(), FirmwareUpdateDialogue::statusComplete);
    EXPECT_EQ (dialogue->getBody().getBarText(), "COMPLETE");
    EXPECT_FALSE (dialogue->getBody().getUpdateButton().isVisible());
    EXPECT_FALSE (dialogue->getBody().getCancelButton().isEnabled());
    EXPECT_EQ (recorder.starting, 1);
    EXPECT_TRUE (debug.contains ("Programming..."));

    // Progress only rises, through the middle, to 1.0.
    ASSERT_GE (progress.size(), 3u);
    EXPECT_TRUE (std::is_sorted (progress.begin(), progress.end()));
    EXPECT_TRUE (std::any_of (progress.begin(), progress.end(), [] (double p) { return p > 0.2 && p < 0.8; }));
    EXPECT_DOUBLE_EQ (progress.back(), 1.0);

    const auto sent = transfers();
    // One transfer per segment, in image order. The first two carry the flag value 0x10 and the
    // last carries 0, so the final segment must be marked differently from those before it.
    ASSERT_EQ (sent.size(), 3u);
    EXPECT_EQ (sent[0].flags, 0x10u);
    EXPECT_EQ (sent[1].flags, 0x10u);
    EXPECT_EQ (sent[2].flags, 0u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ (sent[i].checksum, kivsim_dfu_checksum (image.segmentBytes (i).data(), (uint32_t) image.segmentBytes (i).size()));

    // The interface was plugged with 0x0105, so 0x0420, the release of an image with the builder's
    // default version, shows that the new firmware is the one reporting.
    ASSERT_TRUE (runMessageLoopUntil ([] {
        const auto list = testsupport::SimulatedInterfaces::list();
        return list.size() == 1 && list[0].release == 0x0420;
    }));

    // OK closes; the owner is told once.
    dialogue->getBody().getOkButton().triggerClick();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return recorder.closed == 1; }));
    EXPECT_FALSE (dialogue->isVisible());
}

namespace
{
// One way for an update to fail. A null fault injects nothing; the case then fails through its
// missing file, its poll limit or the unplugging.
struct FailureCase
{
    const char* name;
    std::function<void()> fault;
    bool missingFile;
    int maxPolls;
    bool unplugFirst;
    const char* diagnostic;
    // Counts the transfers that were logged, including one that failed. Segments are numbered from
    // 0: when segment 1 fails while being written, segments 0 and 1 are logged, giving 2; when its
    // start is refused, segment 0 alone is logged, giving 1.
    size_t transfers;
};

void PrintTo (const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

// In BackOnlyAtTheLastPoll the test does not unplug the interface, yet a limit of one poll must
// still end as not found. The cases that fail before programming expect an empty log.
const std::vector<FailureCase> failureCases {
    { "SecondSegmentFails", [] { kivsim_dfu_fail_segment (1); }, false, 10, false, "Firmware update failed", 2 },
    { "DriverRefusesTheImage", [] { kivsim_dfu_fail_load (1); }, false, 10, false, "Could not start firmware update.", 0 },
    { "DriverRefusesTheStart", [] { kivsim_dfu_fail_start (1); }, false, 10, false, "Could not start firmware update.", 0 },
    { "DriverRefusesALaterSegmentsStart", [] { kivsim_dfu_fail_segment_start (1); }, false, 10, false, "Firmware update failed", 1 },
    { "FileCannotBeLoaded", nullptr, true, 10, false, "Could not load firmware file.", 0 },
    { "NeverBack", nullptr, false, 4, true, "Could not find device.", 0 },
    { "BackOnlyAtTheLastPoll", nullptr, false, 1, false, "Could not find device.", 0 },
};

class FirmwareFailure : public FirmwareDialogueTest, public ::testing::WithParamInterface<FailureCase>
{
};
} // namespace

TEST_P (FirmwareFailure, EndsFailedWithOkShown)
{
    const auto& c = GetParam();
    const FirmwareImageBuilder image (KIV_VENDOR_ID, kiv16, { 3000, 2000, 1500 });
    auto* device = plug ("kiv16", kiv16);
    const auto path = c.missingFile ? folder.getChildFile ("gone.bin").getFullPathName() : write (image.build());
    testsupport::DebugCapture debug;

    // The KIV 8 rule (no magic) lets a missing file past the pre-check.
    auto dialogue = makeDialogue (path, device, c.missingFile ? noMagic : magic, 1, c.maxPolls);
    // Set after the dialogue is built and before update is pressed, so the fault meets the update
    // and not the file check.
    if (c.fault != nullptr)
        c.fault();
    // Unplugged after construction, because the dialogue is built on a present device. Waiting for
    // the empty list keeps the worker from finding a stale entry.
    if (c.unplugFirst)
    {
        sim.unplug ("FW-kiv16");
        ASSERT_TRUE (runMessageLoopUntil ([] { return UacLib::UsbDevices::getInstance()->getAllDevices().isEmpty(); }));
    }

    ASSERT_TRUE (runUpdate (*dialogue));

    EXPECT_EQ (dialogue->getStatus(), FirmwareUpdateDialogue::statusFailed);
    EXPECT_EQ (dialogue->getBody().getBarText(), "FAILED");
    // Exactly one of the worker's failure lines: the one that names what happened.
    for (auto* line : { "Firmware update failed", "Could not start firmware update.", "Could not load firmware file.",
                        "Could not find device." })
        EXPECT_EQ (debug.contains (line), juce::String (line) == c.diagnostic) << line;
    EXPECT_EQ (transfers().size(), c.transfers);

    dialogue->getBody().getOkButton().triggerClick();
    EXPECT_TRUE (runMessageLoopUntil ([&] { return recorder.closed == 1; }));
}

INSTANTIATE_TEST_SUITE_P (Cases, FirmwareFailure, ::testing::ValuesIn (failureCases),
                          [] (const auto& param) { return std::string (param.param.name); });

TEST_F (FirmwareDialogueTest, CloseIsIgnoredWhileTheWorkerRuns)
{
    // The transfer has to outlast the close attempts and the short message loop run below; a
    // faster one would end first and the closing would be accepted.
    kivsim_dfu_set_speed (20000);
    const FirmwareImageBuilder image (KIV_VENDOR_ID, kiv16, { 20000 });
    auto dialogue = makeDialogue (write (image.build()), plug ("kiv16", kiv16), magic);
    dialogue->getBody().getUpdateButton().triggerClick();

    // A logged transfer proves that the worker has reached the driver, so the calls below arrive
    // in the middle of a write.
    ASSERT_TRUE (runMessageLoopUntil ([] { return ! transfers().empty(); }));
    EXPECT_EQ (dialogue->getStatus(), FirmwareUpdateDialogue::statusProgramming);
    EXPECT_TRUE (dialogue->isUpdating());

    dialogue->closeClicked();
    dialogue->userTriedToCloseWindow();
    // A second update request during the first must start nothing, which is why starting is still
    // expected to be 1.
    dialogue->updateClicked();
    // Gives a close that was posted rather than carried out at once the chance to arrive before
    // the count is checked.
    testsupport::runMessageLoopFor (50);
    EXPECT_EQ (recorder.closed, 0);
    EXPECT_EQ (recorder.starting, 1);

    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! dialogue->isUpdating() && dialogue->getBody().getOkButton().isVisible(); }, 30000));
    EXPECT_EQ (dialogue->getStatus(), FirmwareUpdateDialogue::statusComplete);
    dialogue->closeClicked();
    // Checked without running the message loop, so closeClicked has to tell the listener before it
    // returns.
    EXPECT_EQ (recorder.closed, 1);
}

TEST_F (FirmwareDialogueTest, AFailingFactoryRevertEndsBeforeTheDeviceIsSought)
{
    kivsim_dfu_set_revert_fault (KIVSIM_DFU_REVERT_FAILS);
    const FirmwareImageBuilder image (KIV_VENDOR_ID, kiv16, { 3000 });
    auto* device = plug ("kiv16", kiv16);
    testsupport::DebugCapture debug;
    // Built directly to pass true for the argument makeDialogue fixes to false. The recorder is
    // not registered, so this test says nothing about the listener calls.
    FirmwareUpdateDialogue dialogue (write (image.build()), device, 0, true, magic);
    dialogue.setTiming ({ 30, 10 });

    ASSERT_TRUE (runUpdate (dialogue));
    EXPECT_EQ (dialogue.getBody().getBarText(), "FAILED");
    EXPECT_TRUE (debug.contains ("Restoring to factory image"));
    EXPECT_TRUE (debug.contains ("Revert to factory image did not complete"));
    EXPECT_FALSE (debug.contains ("Programming..."));
    const auto sent = transfers();
    // The single entry is the revert itself: its failure ends the update, and no segment of the
    // valid image follows.
    ASSERT_EQ (sent.size(), 1u);
    EXPECT_EQ (sent[0].kind, KIVSIM_DFU_REVERT);
}

TEST_F (FirmwareDialogueTest, DeletedWhileUpdatingWaitsForTheWorker)
{
    const FirmwareImageBuilder image (KIV_VENDOR_ID, kiv16, { 20000, 20000 });
    auto dialogue = makeDialogue (write (image.build()), plug ("kiv16", kiv16), magic);
    dialogue->updateClicked();
    // Waits for the first of two segments, so that the deletion happens with the second still to
    // be completed.
    ASSERT_TRUE (runMessageLoopUntil ([] { return transfers().size() == 1; }));
    ASSERT_TRUE (dialogue->isUpdating()) << "deleted while the image is being written";

    // A firmware write is never cut off: the deletion returns once the worker has written the
    // whole image, and nothing is announced to the owner who deleted it.
    dialogue.reset();
    // Read with no message loop turn in between, so both entries must have been in the log when
    // the destructor returned.
    const auto sent = transfers();
    ASSERT_EQ (sent.size(), 2u);
    for (size_t i = 0; i < sent.size(); ++i)
    {
        EXPECT_EQ (sent[i].kind, KIVSIM_DFU_DOWNLOAD);
        EXPECT_EQ (sent[i].state, 5u) << i;
        EXPECT_EQ (sent[i].checksum, kivsim_dfu_checksum (image.segmentBytes (i).data(), (uint32_t) image.segmentBytes (i).size()));
    }
    EXPECT_EQ (recorder.starting, 1);
    EXPECT_EQ (recorder.closed, 0);

    // The interface comes back with the new image's release.
    EXPECT_TRUE (runMessageLoopUntil ([] {
        const auto list = testsupport::SimulatedInterfaces::list();
        return list.size() == 1 && list[0].release == 0x0420;
    }));
}

namespace
{
// The two flags give four cases. A downloaded file swapped before update is refused and sends
// nothing; a chosen file swapped before update sends the other image, one segment; a swap after
// update, for either kind, sends the checked image, two segments.
struct SwapCase
{
    const char* name;
    bool downloaded;       // stored by the image download (its checksum known); else a chosen file
    bool swapBeforeUpdate; // replaced before update is pressed; else at once after
};

void PrintTo (const SwapCase& c, std::ostream* os)
{
    *os << c.name;
}

class SwappedFile : public FirmwareDialogueTest, public ::testing::WithParamInterface<SwapCase>
{
};
} // namespace

// Another image for the same interface replaces the file between the check and the transfer:
// what is sent is what was checked, or nothing.
TEST_P (SwappedFile, OnlyTheCheckedBytesAreEverProgrammed)
{
    const auto& c = GetParam();
    const FirmwareImageBuilder checked (KIV_VENDOR_ID, kiv16, { 3000, 2000 });
    // Differs from the checked image in segment count, contents and version, so the log size, the
    // checksums and the release each tell which one was programmed.
    FirmwareImageBuilder other (KIV_VENDOR_ID, kiv16, { 2500 });
    // The first version number ends up in the high byte of the release: 9 gives 0x0920, where the
    // default image gives 0x0420.
    other.version[0] = 9;
    const auto checkedBytes = checked.build(), otherBytes = other.build();

    auto* device = plug ("kiv16", kiv16);
    juce::String path;
    updatetest::FeedServer feed;
    if (c.downloaded)
    {
        const std::string body (checkedBytes.begin(), checkedBytes.end());
        feed.server.setResponse ("/fw/kiv16.bin", updatetest::Response::ok (body));
        FirmwareImageDownload::Limits limits;
        // 1 << 20 is 1048576 bytes, far above this image with its 5000 bytes of segments, so the
        // limit plays no part.
        limits.maxBytes = 1 << 20;
        // The MD5 is taken from the bytes the server returns, so the download succeeds and its
        // checksum is the one the swapped file later fails to match.
        path = FirmwareImageDownload::download (feed.server.url ("/fw/kiv16.bin"), updatetest::md5Of (body),
                                                folder.getChildFile ("Update").getFullPathName() + "/", limits);
        ASSERT_TRUE (path.isNotEmpty());
    }
    else
    {
        path = write (checkedBytes);
    }

    testsupport::DebugCapture debug;
    auto dialogue = makeDialogue (path, device, magic);
    ASSERT_TRUE (dialogue->isFileSupported());

    // ASSERT_TRUE returns from the function it is in without a value, so this lambda must return
    // void.
    const auto swap = [&] { ASSERT_TRUE (juce::File (path).replaceWithData (otherBytes.data(), otherBytes.size())); };
    if (c.swapBeforeUpdate)
        swap();

    auto& body = dialogue->getBody();
    dialogue->updateClicked();   // what the update button calls, here without a message-loop turn
    // The file changes as soon as updateClicked returns. The checked image is still expected, so
    // by then its bytes must be held in memory and the file must not be read again for the
    // transfer.
    if (! c.swapBeforeUpdate)
        swap();
    ASSERT_TRUE (runMessageLoopUntil ([&] { return body.getOkButton().isVisible() && ! dialogue->isUpdating(); }, 30000));

    const auto sent = transfers();
    if (c.downloaded && c.swapBeforeUpdate)
    {
        // The download's checksum no longer matches: refused before the interface is touched.
        EXPECT_EQ (dialogue->getStatus(), FirmwareUpdateDialogue::statusFailed);
        EXPECT_EQ (body.getBarText(), "FAILED");
        EXPECT_TRUE (debug.contains ("Could not load firmware file."));
        EXPECT_EQ (recorder.starting, 0) << "the device is not released";
        EXPECT_TRUE (sent.empty());
        // Still the release it was plugged with, so the interface was not updated.
        EXPECT_EQ (testsupport::SimulatedInterfaces::list().at (0).release, 0x0105);
        return;
    }

    // A chosen file is checked when update is pressed: a swap before that is simply the file.
    const auto& expected = c.swapBeforeUpdate ? other : checked;
    EXPECT_EQ (dialogue->getStatus(), FirmwareUpdateDialogue::statusComplete);
    // One transfer for the single 2500-byte segment of the other image, two for the 3000 and 2000
    // bytes of the checked one.
    ASSERT_EQ (sent.size(), c.swapBeforeUpdate ? 1u : 2u);
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_EQ (sent[i].checksum, kivsim_dfu_checksum (expected.segmentBytes (i).data(), (uint32_t) expected.segmentBytes (i).size()));

    // The release has to agree with the transfers: the image whose checksums were logged is also
    // the one the interface comes back with.
    ASSERT_TRUE (runMessageLoopUntil ([&] {
        const auto list = testsupport::SimulatedInterfaces::list();
        return list.size() == 1 && list[0].release == (c.swapBeforeUpdate ? 0x0920 : 0x0420);
    }));
}

INSTANTIATE_TEST_SUITE_P (Files, SwappedFile,
                          ::testing::Values (SwapCase { "DownloadedSwappedBeforeUpdate", true, true },
                                             SwapCase { "DownloadedSwappedAfterUpdate", true, false },
                                             SwapCase { "ChosenSwappedBeforeUpdate", false, true },
                                             SwapCase { "ChosenSwappedAfterUpdate", false, false }),
                          [] (const auto& param) { return std::string (param.param.name); });
