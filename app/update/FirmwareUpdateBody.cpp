/*
 * Carries out what the dialogue asks of its body and turns button clicks into listener calls. The
 * subclass owns the buttons and hands them to setButtons(), which must run before any method that
 * enables, shows or hides one, since those use the stored pointers unchecked. Text and progress
 * take turns on the bar: the show methods put up a text, and progress above 0 takes it away.
 */
#include "app/update/FirmwareUpdateBody.h"

FirmwareUpdateBody::FirmwareUpdateBody()
{
    setComponentID ("Firmware Update Dialogue Component");
    setName ("Firmware Update Dialogue Component");
    progressBar.setName ("Progress Bar");
    progressBar.setPercentageDisplay (false);
    addAndMakeVisible (progressBar);
    setSize (400, 300);
}

FirmwareUpdateBody::~FirmwareUpdateBody() = default;

void FirmwareUpdateBody::setButtons (juce::Button& cancelButton, juce::Button& updateButton, juce::Button& okButton)
{
    cancel = &cancelButton;
    update = &updateButton;
    ok = &okButton;
    cancel->setName ("Cancel Button");
    update->setName ("Update Button");
    ok->setName ("Ok Button");
    cancel->onClick = [this] { notifyClose(); };
    ok->onClick = [this] { notifyClose(); };
    update->onClick = [this] { notifyUpdate(); };
    addAndMakeVisible (cancel);
    addAndMakeVisible (update);
    addChildComponent (ok);
    // The constructor's setSize() ran before the subclass existed, so it could not reach the
    // subclass's resized(); this call does the first layout.
    resized();
}

void FirmwareUpdateBody::addListener (FirmwareUpdateComponentListener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void FirmwareUpdateBody::removeListener (FirmwareUpdateComponentListener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void FirmwareUpdateBody::notifyClose()
{
    // Counts down and tests the index again, because a listener may remove entries during its
    // call: if the last of three empties the list, indices 1 and 0 are skipped.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->closeClicked();
}

void FirmwareUpdateBody::notifyUpdate()
{
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->updateClicked();
}

void FirmwareUpdateBody::setPrimaryButtonEnabled (bool enabled)
{
    update->setEnabled (enabled);
}

void FirmwareUpdateBody::setSecondaryButtonEnabled (bool enabled)
{
    cancel->setEnabled (enabled);
}

void FirmwareUpdateBody::setBarText (const juce::String& text)
{
    barText = text;
    progressBar.setTextToDisplay (text);
    progressBar.repaint();
}

void FirmwareUpdateBody::showInitialising()
{
    setBarText (TRANS ("INITIALISING"));
    update->setEnabled (false);
    cancel->setEnabled (false);
}

void FirmwareUpdateBody::setProgress (double newProgress)
{
    progress = newProgress;
    // A value of 0 leaves the text standing, so "INITIALISING" stays until the first real
    // progress.
    if (newProgress > 0.0)
        setBarText ({});
}

void FirmwareUpdateBody::showEnd (const juce::String& text)
{
    ok->setVisible (true);
    update->setVisible (false);
    setBarText (text);
}

void FirmwareUpdateBody::showComplete()
{
    showEnd (TRANS ("COMPLETE"));
}

void FirmwareUpdateBody::showFailed()
{
    showEnd (TRANS ("FAILED"));
}
