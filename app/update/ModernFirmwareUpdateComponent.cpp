/*
 * Arranges the dialogue from the top and bottom edges inwards; resized() sets the divider's
 * rectangle, which paint() then draws, and the buttons are handed to the base class.
 */
#include "app/update/ModernFirmwareUpdateComponent.h"

#include "app/update/UpdateDialogueStyle.h"

ModernFirmwareUpdateComponent::ModernFirmwareUpdateComponent()
{
    UpdateDialogueStyle::styleHeading (heading);
    addAndMakeVisible (heading);

    setButtons (cancelButton, updateButton, okButton);
}

void ModernFirmwareUpdateComponent::paint (juce::Graphics& g)
{
    UpdateDialogueStyle::paintModernBackground (*this, g, divider);
}

void ModernFirmwareUpdateComponent::resized()
{
    auto area = getLocalBounds().reduced (30, 20);
    heading.setBounds (area.removeFromTop (16));
    area.removeFromTop (12);
    divider = area.removeFromTop (2);

    auto buttons = area.removeFromBottom (50);
    cancelButton.setBounds (buttons.removeFromLeft (120));
    updateButton.setBounds (buttons.removeFromRight (120));
    // OK takes exactly UPDATE's place, so the two overlap whenever both are visible.
    okButton.setBounds (updateButton.getBounds());

    progressBar.setBounds (area.removeFromTop (70).withSizeKeepingCentre (302, 32));
}
