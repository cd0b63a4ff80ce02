#pragma once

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
    the flags the waiting thread reads are atomic. */
class UsbDfuImpl : public UsbDfuImplBase,
                   private juce::Timer
{
public:
    UsbDfuImpl (UsbDfu& owner, const DriverLibrary* driver, int vendorId, int productId);
    ~UsbDfuImpl() override;

    int startDownload() override;
    int startUpload() override;
    int getStatus (int& status) override;
    int revertToFactoryImage() override;
    void getProgress (juce::uint64& done, juce::uint64& total) override;
    bool isBusy() override { return false; }

    static constexpr int statusIntervalMs = 10;
    static constexpr int waitStepMs = 1000;

    /** A transfer fails when the driver gives no usable status (unreadable, or idle while
        a transfer is expected) for this long. */
    static constexpr juce::uint32 noAnswerLimitMs = 3000;

private:
    enum class Mode { none = 0, upload = 1, download = 2, revert = 3 };

    void timerCallback() override;

    bool canTransfer() const noexcept;
    int currentStatus() const noexcept;
    int startSegment (int index, int count);
    void beginTransfer (Mode newMode);
    void endTransfer (bool ok);
    void fetchUploadedImage();
    bool noAnswerTooLong();
    void progressOf (juce::uint32 driverDone, juce::uint32 driverTotal, juce::uint64& done, juce::uint64& total) const;
    juce::uint64 finishedBytes() const noexcept;
    void logDriverStatus (juce::uint32 status) const;

    UsbDfu& owner;
    const DriverLibrary* driver;
    const int vendorId, productId;

    juce::CriticalSection lock;
    juce::WaitableEvent transferEnded;

    std::atomic<bool> busy { false };        // a transfer is under way
    std::atomic<bool> finished { false };    // the last transfer ended in the finished state
    std::atomic<bool> failed { false };      // the last transfer, or a download step, failed
    std::atomic<int> segmentsRemaining { 0 };

    // Guarded by lock.
    Mode mode = Mode::none;
    int lastState = -1;                      // -1: no state seen since the last start
    juce::uint64 lastProgress = 0;
    std::vector<juce::uint64> segmentSizes;
    juce::uint64 totalSize = 0;
    juce::uint32 noAnswerSince = 0;
    bool noAnswer = false;

    JUCE_DECLARE_NON_COPYABLE (UsbDfuImpl)
};
} // namespace UacLib
