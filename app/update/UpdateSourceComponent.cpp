/*
 * Builds the classic look of the source chooser: it styles the version label, names the buttons
 * and hands them to the base, which handles clicks and results. Only painting and layout remain
 * here.
 */
#include "app/update/UpdateSourceComponent.h"

#include "app/update/UpdateDialogueStyle.h"

UpdateSourceComponent::UpdateSourceComponent (const juce::String& productName, const juce::String& firmwareComponentName,
                                              const juce::var& release)
    : UpdateSourceBody (productName, firmwareComponentName, release, 0), picture (UpdateDialogueStyle::updateSourcePicture())
{
    versionLabel.setFont (juce::Font ("Zurich BdEx BT", 15.0f, juce::Font::plain));
    versionLabel.setJustificationType (juce::Justification::centredLeft);
    versionLabel.setBorderSize ({});

    browseButton.setButtonText (TRANS ("Browse"));
    nextButton.setButtonText (TRANS ("Next"));
    cancelButton.setButtonText (TRANS ("Cancel"));
    // Comes last because it calls resized() and switches an option on.
    setButtons (webOption, fileOption, browseButton, nextButton, cancelButton);
}

void UpdateSourceComponent::paint (juce::Graphics& g)
{
    UpdateDialogueStyle::paintClassicBackground (g, picture);
}

void UpdateSourceComponent::resized()
{
    // The places match the 400 x 300 picture. The web option ends at 44 + 196 = 240, so the
    // version at 242 follows it directly.
    webOption.setBounds (44, 87, 196, 24);
    versionLabel.setBounds (242, 88, 100, 24);
    fileOption.setBounds (44, 152, 116, 24);
    pathEditor.setBounds (176, 152, 128, 24);
    browseButton.setBounds (320, 142, 40, 45);
    cancelButton.setBounds (40, 224, 120, 60);
    nextButton.setBounds (240, 224, 120, 60);
}
