/*
 * Runs downloads, uploads and factory reverts over one set of flags. A start method resets them
 * with beginTransfer, asks the driver to begin and starts the timer; timerCallback then polls the
 * driver, derives progress and detects the end or a stall. It calls endTransfer, which wakes
 * startDownload to go on with the next segment, while uploads and reverts return at once and are
 * followed by status. Flags change under the lock, but listeners are called after it is released.
 */
#include "device/UsbDfuImpl.h"

#include "device/DebugLog.h"
#include "device/DriverLibrary.h"
#include "device/UacStatus.h"
#include "device/UsbDfu.h"

namespace UacLib
{
namespace
{
constexpr int stateIdle = (int) TDFU_STATE_IDLE;
constexpr int stateBusy = (int) TDFU_STATE_BUSY;
constexpr int stateFinished = (int) TDFU_STATE_FINISHED;
constexpr int stateFailed = (int) TDFU_STATE_FAILED;

/** Every driver state above "finished" is a failure. */
int normalisedState (juce::uint32 state) noexcept
{
    return state > TDFU_STATE_FINISHED ? stateFailed : (int) state;
}

bool isMessageThread()
{
    auto* mm = juce::MessageManager::getInstanceWithoutCreating();
    return mm != nullptr && mm->isThisTheMessageThread();
}
} // namespace

UsbDfuImpl::UsbDfuImpl (UsbDfu& o, const DriverLibrary* d, int vendor, int product, TUsbAudioHandle c)
    : owner (o), driver (d), vendorId (vendor), productId (product), connection (c)
{
}

void UsbDfuImpl::setStallLimit (juce::uint32 milliseconds)
{
    const juce::ScopedLock sl (lock);
    stallLimitMs = milliseconds;
}

UsbDfuImpl::~UsbDfuImpl()
{
    // Has to happen here: the Timer base is destroyed after the members that a tick uses.
    stopTimer();
}

bool UsbDfuImpl::canTransfer() const noexcept
{
    return driver != nullptr && driver->isBound();
}

bool UsbDfuImpl::addressesOwnInterface() const
{
    // Each connection keeps its driver handle while plugged in; index 0 must lead to ours.
    TUsbAudioHandle first = nullptr;
    // The open serves to learn which handle index 0 has, so it is closed at once and just the
    // value is compared. A null connection is refused even if index 0 also gives null.
    const bool opened = driver->TUSBAUDIO_OpenDeviceByIndex (0, &first) == TSTATUS_SUCCESS;
    if (opened)
        driver->TUSBAUDIO_CloseDevice (first);

    if (opened && first == connection && connection != nullptr)
        return true;

    debugLog ("ERROR: Firmware transfer refused: the interface is not the first one connected");
    return false;
}

int UsbDfuImpl::currentStatus() const noexcept
{
    // The order matters. A failure wins over everything; next, segments still to come keep the
    // status at running in the gap between two segments, when busy is false. With neither,
    // anything but a finished transfer reads as failed, including an object that has run none.
    if (failed)
        return stateFailed;
    if (busy || segmentsRemaining > 0)
        return stateBusy;
    return finished ? stateFinished : stateFailed;
}

int UsbDfuImpl::getStatus (int& status)
{
    status = currentStatus();
    return statusSuccess;
}

void UsbDfuImpl::logDriverStatus (juce::uint32 status) const
{
    const char* text = driver->TUSBAUDIO_StatusCodeStringA != nullptr ? driver->TUSBAUDIO_StatusCodeStringA (status) : nullptr;
    debugLog (text != nullptr ? juce::String (text) : juce::String());
}

void UsbDfuImpl::beginTransfer (Mode newMode, int segment)
{
    mode = newMode;
    failed = false;
    // Kept through a download: once a segment was written, the download ran.
    if (segment == 0)
        transferFailed = false;
    finished = false;
    busy = true;
    // Matches no driver state, so the first reading handled after a start counts as a change, even
    // when it equals the last one of the previous transfer.
    lastState = -1;
    noAnswer = false;
    lastDriverDone = 0;
    progressSince = juce::Time::getMillisecondCounter();
}

int UsbDfuImpl::startDownload()
{
    if (! canTransfer())
        return statusFailure;

    const auto& image = owner.getImage();
    if (image.isEmpty())
        return statusFailure;

    if (! image.isFor (vendorId, productId))
    {
        debugLog ("ERROR: Firmware file not caompatible with the current device!");
        return statusFailure;
    }

    // The wait below needs the status timer, which runs on the message thread.
    if (isMessageThread() || busy)
        return statusFailure;

    const int count = image.getNumSegments();
    {
        const juce::ScopedLock sl (lock);
        segmentSizes.clear();
        for (int i = 0; i < count; ++i)
            segmentSizes.push_back (image.getSegment (i).size);
        totalSize = image.getTotalSize();
        lastProgress = 0;
        // Set to the full count before the first start, so the status reads running until the last
        // segment ends. The timer reads these values too, hence the lock.
        segmentsRemaining = count;
    }

    for (int i = 0; i < count; ++i)
    {
        if (const auto status = startSegment (i, count); status != statusSuccess)
            return status;

        // busy decides, not the event: a signal left over from an earlier transfer just causes one
        // more check, and the timeout makes the loop look again without a signal.
        while (busy)
            transferEnded.wait (waitStepMs);

        if (failed)
            return statusFailure;
    }

    return statusSuccess;
}

int UsbDfuImpl::refuseSegment (int index)
{
    // The segments before it are in the interface: the download ran and failed.
    if (index > 0)
        transferFailed = true;

    // Also drops the segments still to come. For index 0 transferFailed stays false, which tells
    // the caller that nothing was written.
    endTransfer (false);
    return statusFailure;
}

int UsbDfuImpl::startSegment (int index, int count)
{
    {
        const juce::ScopedLock sl (lock);
        beginTransfer (Mode::download, index);

        if (! addressesOwnInterface())
            return refuseSegment (index);

        // Raised before the lock is released. The timer can still be running from the previous
        // segment, and its ticks must not judge the driver's old state as that of this one.
        loading = true;
    }

    // The image does not change while a download runs; copying it may take long.
    const auto segment = owner.getImage().getSegment (index);
    const bool loaded = driver->TUSBAUDIO_LoadFirmwareImageFromBuffer (segment.data, segment.size, 0) == TSTATUS_SUCCESS;

    const juce::ScopedLock sl (lock);
    loading = false;
    progressSince = juce::Time::getMillisecondCounter();   // the load is no stall

    if (! loaded)
        return refuseSegment (index);

    // Of three segments, 0 and 1 carry the flag and 2 does not.
    const juce::uint32 flags = index + 1 < count ? (juce::uint32) TDFU_FLAG_MORE_SEGMENTS : 0u;
    if (const auto status = driver->TUSBAUDIO_StartDfuDownload (0, (juce::uint32) index, flags); status != TSTATUS_SUCCESS)
    {
        logDriverStatus (status);
        // No transfer will end for this segment, so the timer will not unload the image; it is
        // done here.
        driver->TUSBAUDIO_UnloadFirmwareImage();
        return refuseSegment (index);
    }

    // Still under the lock, so a tick that comes at once waits until the start is complete.
    startTimer (statusIntervalMs);
    return statusSuccess;
}

int UsbDfuImpl::startUpload()
{
    if (! canTransfer() || busy)
        return statusFailure;

    const juce::ScopedLock sl (lock);
    // An upload has no segments, and a count above 0 would keep the status at running after it
    // ended.
    segmentsRemaining = 0;
    beginTransfer (Mode::upload, 0);

    if (! addressesOwnInterface() || driver->TUSBAUDIO_StartDfuUpload (0, 0, 0) != TSTATUS_SUCCESS)
    {
        endTransfer (false);
        return statusFailure;
    }

    startTimer (statusIntervalMs);
    return statusSuccess;
}

int UsbDfuImpl::revertToFactoryImage()
{
    if (! canTransfer())
        return statusFailure;

    const juce::ScopedLock sl (lock);

    juce::uint32 state = 0, done = 0, total = 0;
    if (driver->TUSBAUDIO_GetDfuStatus (&state, &done, &total, nullptr) != TSTATUS_SUCCESS)
        return statusDfuStatusUnavailable;

    // Any driver state but idle refuses the revert, even a finished or failed one, and so does a
    // transfer begun outside this object.
    if (state != TDFU_STATE_IDLE || busy)
        return statusDfuBusy;

    if (! addressesOwnInterface())
        return statusFailure;

    // Pending until the status timer sees the revert end.
    segmentsRemaining = 0;
    // Comes after the checks, so a refused revert leaves the status of the previous transfer as it
    // was.
    beginTransfer (Mode::revert, 0);

    if (driver->TUSBAUDIO_StartDfuRevertToFactoryImage (0, 0) != TSTATUS_SUCCESS)
    {
        endTransfer (false);
        return statusFailure;
    }

    startTimer (statusIntervalMs);
    return statusSuccess;
}

void UsbDfuImpl::endTransfer (bool ok)
{
    if (ok)
    {
        // Uploads and reverts end with a count of 0, which must not go negative.
        if (segmentsRemaining > 0)
            --segmentsRemaining;
    }
    else
    {
        segmentsRemaining = 0;
        failed = true;
    }

    // failed is set before busy is cleared, so when startDownload sees busy drop, it also sees the
    // failure.
    if (busy)
    {
        busy = false;
        finished = ok;
    }

    transferEnded.signal();
}

juce::uint64 UsbDfuImpl::finishedBytes() const noexcept
{
    // With sizes 100, 200 and 50 and two segments remaining, 3 - 2 = 1 segment is finished and the
    // sum is 100.
    const auto finishedCount = (size_t) juce::jmax (0, (int) segmentSizes.size() - segmentsRemaining);
    juce::uint64 sum = 0;
    for (size_t i = 0; i < finishedCount && i < segmentSizes.size(); ++i)
        sum += segmentSizes[i];
    return sum;
}

void UsbDfuImpl::progressOf (juce::uint32 driverDone, juce::uint32 driverTotal, juce::uint64& done, juce::uint64& total) const
{
    if (mode != Mode::download)
    {
        total = driverTotal;
        done = juce::jmin<juce::uint64> (driverDone, driverTotal);
        return;
    }

    // The finished segments plus what the driver has done of the current one.
    const auto current = (size_t) juce::jmax (0, (int) segmentSizes.size() - segmentsRemaining);
    const juce::uint64 currentSize = current < segmentSizes.size() ? segmentSizes[current] : 0;
    done = finishedBytes() + juce::jmin<juce::uint64> (driverDone, currentSize);
    total = totalSize;
}

void UsbDfuImpl::getProgress (juce::uint64& done, juce::uint64& total)
{
    const juce::ScopedLock sl (lock);

    juce::uint32 state = 0, driverDone = 0, driverTotal = 0;
    // Without a reading, a download still reports its finished segments.
    if (! canTransfer() || driver->TUSBAUDIO_GetDfuStatus (&state, &driverDone, &driverTotal, nullptr) != TSTATUS_SUCCESS)
        driverDone = driverTotal = 0;

    progressOf (driverDone, driverTotal, done, total);
}

void UsbDfuImpl::fetchUploadedImage()
{
    juce::uint32 size = 0;
    // The size is checked before memory is reserved for it.
    if (driver->TUSBAUDIO_GetFirmwareImageSize (&size, 1) != TSTATUS_SUCCESS
        || size == 0 || (juce::int64) size > FirmwareImage::maxFileSize)
        return;

    juce::MemoryBlock bytes (size);
    juce::uint32 copied = 0;
    if (driver->TUSBAUDIO_GetFirmwareImage (static_cast<juce::uint8*> (bytes.getData()), size, &copied, 0) != TSTATUS_SUCCESS)
        return;

    // Cuts the block to what was copied, and never beyond the buffer: for a size of 1000, 800
    // copied gives 800 and 1200 gives 1000.
    bytes.setSize (juce::jmin (copied, size));
    owner.setUploadedImage (std::move (bytes));
}

bool UsbDfuImpl::stalledTooLong (juce::uint32 driverDone)
{
    const auto now = juce::Time::getMillisecondCounter();
    // Any change counts as progress, even a fall, as when the driver's count starts again from 0.
    if (driverDone != lastDriverDone)
    {
        lastDriverDone = driverDone;
        progressSince = now;
        return false;
    }

    // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
    return now - progressSince >= stallLimitMs;
}

bool UsbDfuImpl::noAnswerTooLong()
{
    const auto now = juce::Time::getMillisecondCounter();
    // The first bad reading starts the clock and a good one clears noAnswer in timerCallback, so
    // the limit applies to an unbroken run of bad readings.
    if (! noAnswer)
    {
        noAnswer = true;
        noAnswerSince = now;
    }

    return now - noAnswerSince >= noAnswerLimitMs;
}

void UsbDfuImpl::timerCallback()
{
    bool reportProgress = false, reportStatus = false;
    juce::uint64 progress = 0, total = 0;
    int status = 0;

    {
        const juce::ScopedLock sl (lock);
        if (loading)
            return;

        juce::uint32 rawState = 0, driverDone = 0, driverTotal = 0;
        const bool readable = driver->TUSBAUDIO_GetDfuStatus (&rawState, &driverDone, &driverTotal, nullptr) == TSTATUS_SUCCESS;
        auto state = normalisedState (rawState);

        // Idle during a transfer is treated like an unreadable status and tolerated up to the
        // limit, so a brief gap does not fail the transfer.
        if (! readable || (busy && state == stateIdle))
        {
            if (! noAnswerTooLong())
                return;

            debugLog ("ERROR: No firmware transfer status from the driver");
            // With nothing under way there is no transfer to fail, so polling just ends.
            if (! busy)
            {
                stopTimer();
                return;
            }

            state = stateFailed;
        }
        else
        {
            noAnswer = false;

            if (busy && state == stateBusy && stalledTooLong (driverDone))
            {
                debugLog ("ERROR: Firmware transfer stalled: no progress for "
                          + juce::String (stallLimitMs / 1000.0, 1) + " s");
                state = stateFailed;
            }
        }

        if (state == stateBusy)
        {
            progressOf (driverDone, driverTotal, progress, total);
            if (progress != lastProgress)
            {
                lastProgress = progress;
                reportProgress = true;
            }
        }

        // The end states below must be handled once per transfer; a repeated reading would end it
        // again and take another segment off the count.
        if (state == lastState && ! reportProgress)
            return;

        if (state != lastState)
        {
            if (state == stateFinished)
            {
                driver->TUSBAUDIO_EndDfuProc();
                // The uploaded bytes are fetched before the driver unloads its image, and before
                // endTransfer makes the status finished, so a caller that sees finished can read
                // the image. The timer keeps running here; a later idle reading stops it.
                if (mode == Mode::upload)
                    fetchUploadedImage();
                driver->TUSBAUDIO_UnloadFirmwareImage();
                endTransfer (true);

                // A finished segment counts whole, so the last report of a download is its total.
                if (mode == Mode::download && finishedBytes() != lastProgress)
                {
                    lastProgress = progress = finishedBytes();
                    total = totalSize;
                    reportProgress = true;
                }
            }
            else if (state == stateFailed)
            {
                driver->TUSBAUDIO_UnloadFirmwareImage();
                // Tested before endTransfer clears busy.
                if (busy)
                    transferFailed = true;
                endTransfer (false);
                stopTimer();
            }
            else if (state == stateIdle)
            {
                stopTimer();
            }

            lastState = state;
            // Not the driver's own state: after the first of three segments the driver says
            // finished, but listeners get running.
            status = currentStatus();
            reportStatus = true;
        }
    }

    // Called without the lock, so a slow listener does not hold up the thread starting a segment.
    // Progress goes first, so a download's full total arrives before its finished status.
    if (reportProgress)
        owner.notifyProgress (progress, total);
    if (reportStatus)
        owner.notifyStatus (status);
}
} // namespace UacLib
