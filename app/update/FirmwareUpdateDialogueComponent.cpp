/*
 * Lays out the classic body and paints its picture; the constructor labels the buttons before
 * setButtons() wires them and triggers the layout.
 */
#include "app/update/FirmwareUpdateDialogueComponent.h"

#include "app/update/UpdateDialogueStyle.h"

FirmwareUpdateDialogueComponent::FirmwareUpdateDialogueComponent()
    : picture (UpdateDialogueStyle::firmwareUpdatePicture())
{
    cancelButton.setButtonText ("Cancel");
    updateButton.setButtonText ("Update");
    okButton.setButtonText ("OK");
    setButtons (cancelButton, updateButton, okButton);
}

void FirmwareUpdateDialogueComponent::paint (juce::Graphics& g)
{
    UpdateDialogueStyle::paintClassicBackground (g, picture);
}

void FirmwareUpdateDialogueComponent::resized()
{
    // Centred: at width 400 it runs from x 49 to 351.
    progressBar.setBounds (getWidth() / 2 - 151, 149, 302, 32);
    cancelButton.setBounds (44, 224, 120, 60);
    updateButton.setBounds (235, 224, 120, 60);
    // Same place as Update, since the base class swaps the two at the end.
    okButton.setBounds (235, 224, 120, 60);
}
