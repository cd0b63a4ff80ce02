#pragma once

#include "device/TUsbAudioApi.h"
#include "device/UsbDfuImplBase.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <vector>

namespace UacLib
{
class DriverLibrary;
class UsbDfu;

/** The driver-backed firmware transfer of a UsbDfu.

    A download runs segment by segment on the caller's thread: each segment is loaded
    into the driver and started, then the caller waits until the 10 ms status timer on
    the message thread sees the driver end it. The timer's tick and the starting of a
    segment hold one lock, so a tick never acts on a driver state from before a start;
    the image is copied into the driver outside it (a tick meanwhile does nothing), so
    the message thread never waits for a load. The flags the waiting thread reads are
    atomic.

    The driver's firmware calls take no device: they go to the interface at enumeration
    index 0. Every transfer is refused unless that is this UsbDfu's own interface. */
class UsbDfuImpl : public UsbDfuImplBase,
                   private juce::Timer
{
public:
    UsbDfuImpl (UsbDfu& owner, const DriverLibrary* driver, int vendorId, int productId, TUsbAudioHandle connection);
    ~UsbDfuImpl() override;

    int startDownload() override;
    int startUpload() override;
    int getStatus (int& status) override;
    int revertToFactoryImage() override;
    void getProgress (juce::uint64& done, juce::uint64& total) override;
    bool isBusy() override { return false; }

    /** True when the last download, upload or revert failed after the driver had taken a
        transfer of it: a transfer that failed (failed state, stall, no answer), or a later
        segment refused after the ones before it were written. False when it finished, or
        was refused before anything was written. */
    bool didTransferFail() const noexcept { return transferFailed; }

    static constexpr int statusIntervalMs = 10;
    static constexpr int waitStepMs = 1000;

    /** A transfer fails when the driver gives no usable status (unreadable, or idle while
        a transfer is expected) for this long. */
    static constexpr juce::uint32 noAnswerLimitMs = 3000;

    /** A transfer fails when the driver reports it running with no byte progress for
        this long. */
    static constexpr juce::uint32 defaultStallLimitMs = 60000;
    void setStallLimit (juce::uint32 milliseconds);

private:
    enum class Mode { none = 0, upload = 1, download = 2, revert = 3 };

    void timerCallback() override;

    bool canTransfer() const noexcept;
    bool addressesOwnInterface() const;
    int currentStatus() const noexcept;
    int startSegment (int index, int count);
    /** Segment 0 (and every upload or revert) begins a new operation. */
    void beginTransfer (Mode newMode, int segment);
    /** Ends a download whose segment could not be started; returns the failure status. */
    int refuseSegment (int index);
    void endTransfer (bool ok);
    void fetchUploadedImage();
    bool noAnswerTooLong();
    bool stalledTooLong (juce::uint32 driverDone);
    void progressOf (juce::uint32 driverDone, juce::uint32 driverTotal, juce::uint64& done, juce::uint64& total) const;
    juce::uint64 finishedBytes() const noexcept;
    void logDriverStatus (juce::uint32 status) const;

    UsbDfu& owner;
    const DriverLibrary* driver;
    const int vendorId, productId;
    const TUsbAudioHandle connection;

    juce::CriticalSection lock;
    juce::WaitableEvent transferEnded;

    std::atomic<bool> busy { false };        // a transfer is under way
    std::atomic<bool> finished { false };    // the last transfer ended in the finished state
    std::atomic<bool> failed { false };      // the last transfer, or a download step, failed
    std::atomic<bool> transferFailed { false }; // the driver ran a transfer of the last operation and it failed
    std::atomic<int> segmentsRemaining { 0 };

    // Guarded by lock.
    Mode mode = Mode::none;
    int lastState = -1;                      // -1: no state seen since the last start
    juce::uint64 lastProgress = 0;
    std::vector<juce::uint64> segmentSizes;
    juce::uint64 totalSize = 0;
    juce::uint32 noAnswerSince = 0;
    bool noAnswer = false;
    bool loading = false;                    // the worker is copying a segment into the driver
    juce::uint32 lastDriverDone = 0, progressSince = 0;
    juce::uint32 stallLimitMs = defaultStallLimitMs;

    JUCE_DECLARE_NON_COPYABLE (UsbDfuImpl)
};
} // namespace UacLib
