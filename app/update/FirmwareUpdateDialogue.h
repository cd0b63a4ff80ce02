#pragma once

#include "app/update/FirmwareUpdateComponentListener.h"
#include "device/UsbDfu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

class FirmwareUpdateBody;

namespace UacLib
{
class UsbDevice;
}

/** The window that writes a firmware image into the interface.

    Pressing update tells the listeners (the window manager releases the device), stops the
    polling clock and starts the worker thread "Uac Firmware update monitor": it optionally
    restores the factory image, waits for an interface with the same vendor and product id,
    then loads and downloads the image. Status: 0 idle, 1 restoring, 2 programming (also
    while waiting for the device), 3 complete, 4 failed.

    The file is read once, when update is pressed, and checked there: against the checksum
    it was downloaded with (when this program downloaded it) and as the product requires.
    Those bytes are what the worker sends, whatever happens to the file afterwards; a file
    that fails the check ends the update at once, before the device is released.

    Threads: everything but run() belongs to the message thread. The UsbDfu lives on the
    message thread; the worker asks for a new one (or its deletion) and waits. The dialogue
    keeps only the device's ids, never the UsbDevice, so the device may go at any time.
    Closing is refused while the worker runs (isUpdating()); the owner deletes the dialogue
    on firmwareUpdateDialogueClosed. */
class FirmwareUpdateDialogue : public juce::Thread,
                               public juce::ResizableWindow,
                               public UacLib::UsbDfu::Listener,
                               public FirmwareUpdateComponentListener,
                               private juce::AsyncUpdater
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void firmwareUpdateDialogueClosed() = 0;
        virtual void firmwareUpdateStarting() = 0;
    };

    /** The worker's pacing: one look for the device per poll, giving up at the last. */
    struct Timing
    {
        int pollMs = 1000;
        int maxPolls = 10;
    };

    /** look: 0 the classic body, any other the modern one. device may be null. */
    FirmwareUpdateDialogue (const juce::String& firmwareFilePath, UacLib::UsbDevice* device, int look,
                            bool restoresFactoryImageFirst, bool requiresFirmwareMagic);
    ~FirmwareUpdateDialogue() override;

    /** The file pre-check: a product without the magic requirement accepts any path;
        otherwise the file must load with the magic and name the device's ids. */
    bool isFileSupported() const;

    /** A listener already present is ignored. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** While true, the dialogue cannot be closed and must not be deleted. */
    bool isUpdating() const { return isThreadRunning() && ! workerEnded; }

    int getStatus() const noexcept { return status; }
    double getProgress() const noexcept { return progress; }
    FirmwareUpdateBody& getBody() const noexcept { return *body; }

    /** Before the update starts: shorter pacing for tests. */
    void setTiming (const Timing& newTiming) { timing = newTiming; }

    void closeClicked() override;
    void userTriedToCloseWindow() override { closeClicked(); }
    void updateClicked() override;

    void dfuProgress (UacLib::UsbDfu* dfu, juce::uint64 done, juce::uint64 total) override;
    void dfuStatusChanged (UacLib::UsbDfu* dfu, int status) override;

    void run() override;

    static constexpr int statusIdle = 0, statusRestoring = 1, statusProgramming = 2, statusComplete = 3, statusFailed = 4;

private:
    enum class Request { none, recreateDfu, deleteDfu };

    void handleAsyncUpdate() override;
    /** The worker's end on the body (COMPLETE or FAILED), told on the debugger output. */
    void showEnd();
    void recreateDfu();
    void setBodyProgress (double value);

    /** Worker side. */
    void runSteps();
    bool pause (int milliseconds);
    bool askMessageThread (Request request);
    int waitForTransfer();
    bool devicePresent() const;
    void fail (const juce::String& diagnostic);

    /** Message thread, at update: reads the file into checkedImage and checks it. */
    bool readCheckedImage();

    const juce::String path;
    juce::MemoryBlock checkedImage;       // set before the worker starts, then the worker's
    const int vendorId, productId;
    const bool restoreFirst, requireMagic;

    FirmwareUpdateBody* body = nullptr;   // owned by the window as its content
    std::unique_ptr<UacLib::UsbDfu> dfu;
    juce::Array<Listener*> listeners;
    Timing timing;

    std::atomic<int> status { statusIdle };
    double progress = 0.0;
    bool completeShown = false;

    std::atomic<Request> pendingRequest { Request::none };
    juce::WaitableEvent requestDone;
    std::atomic<bool> workerEnded { false };
    bool endShown = false;
    bool started = false;
    bool closeWanted = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FirmwareUpdateDialogue)
};
