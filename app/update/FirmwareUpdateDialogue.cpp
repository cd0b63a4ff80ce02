/*
 * Checks the firmware file on the message thread, then lets a worker thread drive the transfer.
 * updateClicked() reads the image and starts the thread; run() goes through runSteps(), which
 * optionally restores, polls for the device, programs it and records the outcome in the atomic
 * status. What must happen on the message thread comes back through handleAsyncUpdate(): replacing
 * or deleting the UsbDfu while the worker waits on requestDone, and showing the end once
 * workerEnded is set. One dialogue makes one attempt.
 */
#include "app/update/FirmwareUpdateDialogue.h"

#include "app/update/FirmwareImageDownload.h"
#include "app/update/FirmwareUpdateDialogueComponent.h"
#include "app/update/ModernFirmwareUpdateComponent.h"
#include "device/FirmwareImage.h"
#include "device/PollingTimer.h"
#include "device/UsbDevice.h"
#include "device/UsbDevices.h"
#include "platform/DebugOutput.h"

#include <juce_cryptography/juce_cryptography.h>

namespace
{
void debugLine (const char* text)
{
    platform::DebugOutput::write (text);
}

juce::File fileAt (const juce::String& path)
{
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File::getCurrentWorkingDirectory().getChildFile (path);
}
} // namespace

FirmwareUpdateDialogue::FirmwareUpdateDialogue (const juce::String& firmwareFilePath, UacLib::UsbDevice* device, int look,
                                                bool restoresFactoryImageFirst, bool requiresFirmwareMagic)
    : juce::Thread ("Uac Firmware update monitor"),
      juce::ResizableWindow ("Update Firmware", juce::Colour (0xff5b5b5b), false),
      path (firmwareFilePath),
      vendorId (device != nullptr ? device->getVendorId() & 0xffff : 0),
      productId (device != nullptr ? device->getProductId() & 0xffff : 0),
      restoreFirst (restoresFactoryImageFirst),
      requireMagic (requiresFirmwareMagic)
{
    setUsingNativeTitleBar (true);
    setResizable (false, false);

    if (look == 0)
        body = new FirmwareUpdateDialogueComponent();
    else
        body = new ModernFirmwareUpdateComponent();

    body->addListener (this);
    body->setProgress (progress);
    // From here the window owns the body and deletes it in clearContentComponent().
    setContentOwned (body, false);
    centreWithSize (400, 300);

    dfu = std::make_unique<UacLib::UsbDfu> (device);
    dfu->addListener (this);
}

FirmwareUpdateDialogue::~FirmwareUpdateDialogue()
{
    // The exit flag goes first, then both waits are woken: notify() ends a pause(), requestDone
    // ends askMessageThread(). Each reads the flag on waking and returns false, so runSteps()
    // unwinds.
    signalThreadShouldExit();
    notify();
    requestDone.signal();

    // Normally the worker has ended. Should the owner delete the dialogue while it runs,
    // keep the message loop going until it returns: a download waits for the UsbDfu's
    // status timer, which runs on this thread.
    if (auto* mm = juce::MessageManager::getInstanceWithoutCreating(); mm != nullptr && mm->isThisTheMessageThread())
        while (isThreadRunning() && ! workerEnded)
            mm->runDispatchLoopUntil (10);

    stopThread (-1);
    // Comes after the thread has ended, because run() triggers an update as its last act;
    // cancelled earlier, that one could still be pending.
    cancelPendingUpdate();

    // Null after a successful update, when the deleteDfu request has already freed it.
    if (dfu != nullptr)
        dfu->removeListener (this);
    dfu.reset();
    // The body goes after the UsbDfu, whose callbacks write to it.
    clearContentComponent();
}

bool FirmwareUpdateDialogue::isFileSupported() const
{
    if (! requireMagic)
        return true;

    // The one parser: the header must check out and name this device.
    UacLib::FirmwareImage image;
    return image.loadFromFile (fileAt (path), true) == 0 && image.getHeader() != nullptr && image.isFor (vendorId, productId);
}

void FirmwareUpdateDialogue::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void FirmwareUpdateDialogue::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void FirmwareUpdateDialogue::closeClicked()
{
    if (status == statusProgramming)
        return;

    // Reached in the short time between the worker setting its final status and leaving run().
    // Then the click is remembered and handleAsyncUpdate() closes the window; during a restore the
    // click is simply dropped.
    if (isUpdating())
    {
        // The end is shown but the worker is still finishing: close once it has.
        closeWanted = status == statusComplete || status == statusFailed;
        return;
    }

    setVisible (false);

    // A listener may delete this dialogue.
    juce::Component::SafePointer<juce::Component> self (this);
    // Works on a copy, so listeners that remove themselves do not disturb the loop. The pointer is
    // tested before each call, since the previous one may have deleted this object and its list.
    const auto toCall = listeners;
    for (int i = toCall.size(); --i >= 0;)
    {
        if (self == nullptr)
            return;
        toCall.getUnchecked (i)->firmwareUpdateDialogueClosed();
    }
}

void FirmwareUpdateDialogue::updateClicked()
{
    // Once complete, the update button acts as a close button.
    if (status == statusComplete)
    {
        closeClicked();
        return;
    }

    // The status alone would not do: recreateDfu() sets it back to idle while the worker runs. As
    // started is never cleared, a failed attempt cannot be repeated in this dialogue.
    if (status != statusIdle || started)
        return;

    started = true;

    if (! readCheckedImage())
    {
        // Nothing has been touched yet: the device stays as it is.
        fail ("Could not load firmware file.");
        // Called directly, because no worker has been started that would trigger
        // handleAsyncUpdate().
        showEnd();
        return;
    }

    const auto toCall = listeners;
    for (int i = toCall.size(); --i >= 0;)
        toCall.getUnchecked (i)->firmwareUpdateStarting();

    body->showInitialising();
    debugLine ("Firmware update started");

    // Both singletons belong to the message thread: made and stopped here, not on the worker.
    UacLib::UsbDevices::getInstance();
    UacLib::PollingTimer::getInstance()->stopPolling();
    startThread();
}

bool FirmwareUpdateDialogue::readCheckedImage()
{
    const auto file = fileAt (path);

    UacLib::FirmwareImage image;
    // Stricter than isFileSupported(), which accepts any path when no magic is required: here the
    // file must load and isFor() must hold in either case, so a path accepted there can still be
    // refused.
    if (image.loadFromFile (file, requireMagic) != 0 || ! image.isFor (vendorId, productId))
        return false;

    // Empty for a file this program did not download, and then the comparison is skipped. The MD5
    // is taken over the bytes just read, the same ones that are sent, not over a second reading of
    // the file.
    const auto expected = FirmwareImageDownload::checksumOfStored (file);
    if (expected.isNotEmpty() && juce::MD5 (image.getBytes()).toHexString() != expected)
    {
        platform::DebugOutput::write (("Error: the firmware file has changed since it was checked: " + file.getFullPathName()).toStdString());
        return false;
    }

    checkedImage = image.getBytes();
    return true;
}

void FirmwareUpdateDialogue::setBodyProgress (double value)
{
    progress = value;
    body->setProgress (value);
}

void FirmwareUpdateDialogue::dfuProgress (UacLib::UsbDfu*, juce::uint64 done, juce::uint64 total)
{
    // Read once, as the worker may change the status between the two comparisons. A total of 0 is
    // left out to avoid dividing by it; 512 of 2048 bytes gives 0.25.
    const int s = status;
    if (total != 0 && (s == statusProgramming || s == statusComplete))
        setBodyProgress ((double) done / (double) total);
}

void FirmwareUpdateDialogue::dfuStatusChanged (UacLib::UsbDfu*, int dfuStatus)
{
    // 5 is a finished transfer and 6 a failed one, as in waitForTransfer(). A 5 during the factory
    // restore is ignored because programming is still to come, while a 6 shows the failure in
    // either phase.
    if (dfuStatus == 5 && status == statusProgramming)
    {
        body->showComplete();
        body->setPrimaryButtonEnabled (true);
        body->setSecondaryButtonEnabled (false);
        completeShown = true;
    }
    else if (dfuStatus == 6)
    {
        body->showFailed();
    }
}

void FirmwareUpdateDialogue::recreateDfu()
{
    if (dfu != nullptr)
        dfu->removeListener (this);
    dfu.reset();

    // Looked up here and used at once: the device list deletes a removed device only
    // after the message thread has been told.
    const auto found = UacLib::UsbDevices::getInstance()->getDevices (vendorId, productId);
    // The device may have gone since the worker saw it, so the UsbDfu can be made with null here
    // too.
    dfu = std::make_unique<UacLib::UsbDfu> (found.isEmpty() ? nullptr : found.getFirst());
    dfu->addListener (this);
    status = statusIdle;
    setBodyProgress (0.0);
}

void FirmwareUpdateDialogue::showEnd()
{
    endShown = true;

    if (status == statusComplete)
    {
        // The full bar, then the text again (a progress above 0 clears it).
        setBodyProgress (1.0);
        completeShown = true;
        body->showComplete();
        body->setPrimaryButtonEnabled (true);
        body->setSecondaryButtonEnabled (false);
        debugLine ("Firmware update ended: COMPLETE");
    }
    else if (status == statusFailed)
    {
        body->showFailed();
        debugLine ("Firmware update ended: FAILED");
    }
}

void FirmwareUpdateDialogue::handleAsyncUpdate()
{
    // The exchange takes the request and clears it in one step, so an update triggered again for
    // another reason does not carry it out twice. requestDone is signalled only after the work,
    // when the worker may use the new dfu pointer.
    switch (pendingRequest.exchange (Request::none))
    {
        case Request::recreateDfu: recreateDfu(); requestDone.signal(); break;
        case Request::deleteDfu:   dfu.reset(); requestDone.signal(); break;
        case Request::none:        break;
    }

    // Updates also arrive for the worker's requests; only the one after its end goes further, and
    // endShown lets that happen once.
    if (! workerEnded || endShown)
        return;

    showEnd();

    if (closeWanted)
    {
        closeWanted = false;
        stopThread (-1);
        // Must stay last: a listener may delete the dialogue in this call.
        closeClicked();
    }
}

//==============================================================================
void FirmwareUpdateDialogue::run()
{
    runSteps();
    // Set after every return path of runSteps() and before the trigger; the other way round,
    // handleAsyncUpdate() could find it false and never show the end.
    workerEnded = true;
    triggerAsyncUpdate();
}

bool FirmwareUpdateDialogue::pause (int milliseconds)
{
    wait (milliseconds);
    return ! threadShouldExit();
}

bool FirmwareUpdateDialogue::askMessageThread (Request request)
{
    // Reset before the request is published: done later, it could wipe out an answer already given
    // and leave the worker waiting.
    requestDone.reset();
    pendingRequest = request;
    triggerAsyncUpdate();

    // Waits in slices of 50 ms to notice an exit request. The destructor's signal also ends the
    // loop, hence the second look at the flag below.
    while (! requestDone.wait (50))
        if (threadShouldExit())
            return false;

    return ! threadShouldExit();
}

bool FirmwareUpdateDialogue::devicePresent() const
{
    // Only the count: no UsbDevice is kept on this thread.
    return ! UacLib::UsbDevices::getInstance()->getDevices (vendorId, productId).isEmpty();
}

int FirmwareUpdateDialogue::waitForTransfer()
{
    // Waits until the UsbDfu is no longer busy, then until its status is final. An exit request is
    // reported as 6, so callers treat it as a failed transfer.
    while (dfu->isBusy())
        if (! pause (timing.pollMs))
            return 6;

    for (;;)
    {
        const auto s = dfu->getStatus();
        if (s == 5 || s == 6)
            return s;
        if (! pause (timing.pollMs))
            return 6;
    }
}

void FirmwareUpdateDialogue::fail (const juce::String& diagnostic)
{
    platform::DebugOutput::write (diagnostic.toStdString());
    status = statusFailed;
}

void FirmwareUpdateDialogue::runSteps()
{
    if (restoreFirst)
    {
        status = statusRestoring;
        debugLine ("Restoring to factory image");

        if (dfu->revertToFactoryImage() != 0)
            return fail ("Could not restore to factory image");
        if (waitForTransfer() == 6)
            return fail ("Revert to factory image did not complete");
    }

    status = statusProgramming;
    if (! pause (timing.pollMs))
        return;

    // With the default timing the first look comes after about 2 s, one pause before the loop and
    // one in it. A device found at looks 1 to 9 is programmed; the tenth, after about 11 s, ends
    // in failure whether or not it is there.
    for (int poll = 1;; ++poll)
    {
        if (! pause (timing.pollMs))
            return;

        if (devicePresent())
        {
            if (poll >= timing.maxPolls)
                return fail ("Could not find device.");

            debugLine ("Programming...");
            if (! askMessageThread (Request::recreateDfu))
                return;
            // recreateDfu() left the status idle, in which dfuProgress() and dfuStatusChanged()
            // would ignore the transfer's progress and completion.
            status = statusProgramming;

            // The move gives the image away, which is fine as the loop returns on every path from
            // here.
            if (dfu->loadFirmwareImage (std::move (checkedImage), requireMagic) != 0)
                return fail ("Could not load firmware file.");
            // startDownload ends with the transfer: it fails alike for a start the driver
            // refused and for a transfer that ran and failed, which the UsbDfu tells apart.
            if (dfu->startDownload() != 0)
                return fail (dfu->didTransferFail() ? "Firmware update failed" : "Could not start firmware update.");
            if (waitForTransfer() == 6)
                return fail ("Firmware update failed");

            if (! askMessageThread (Request::deleteDfu))
                return;
            // Set only once the UsbDfu is gone; if the exit request comes first, the status stays
            // at programming.
            status = statusComplete;
            return;
        }

        if (poll >= timing.maxPolls)
            return fail ("Could not find device.");
    }
}
