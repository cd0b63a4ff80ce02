/*
 * Lays out the two source rows between the heading and the bottom buttons. The constructor styles
 * the parts and hands the options and buttons to the base class; resized() works out the divider
 * that paint() draws.
 */
#include "app/update/ModernUpdateSourceComponent.h"

#include "app/update/UpdateDialogueStyle.h"

ModernUpdateSourceComponent::ModernUpdateSourceComponent (const juce::String& productName, const juce::String& firmwareComponentName,
                                                          const juce::var& release)
    : UpdateSourceBody (productName, firmwareComponentName, release, 1)
{
    UpdateDialogueStyle::styleHeading (heading);
    addAndMakeVisible (heading);

    for (auto* label : { &webLabel, &versionLabel, &fileLabel })
    {
        UpdateDialogueStyle::styleLabel (*label);
        addAndMakeVisible (label);
    }

    // The clear background lets the dialogue's own show through. setColour alone affects text
    // entered later, so text already in the editor is recoloured separately.
    pathEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    pathEditor.setColour (juce::TextEditor::textColourId, findColour (juce::Label::textColourId));
    pathEditor.applyColourToAllText (findColour (juce::Label::textColourId));

    browseButton.setButtonText ("Browse");
    setButtons (webOption, fileOption, browseButton, nextButton, cancelButton);
}

void ModernUpdateSourceComponent::paint (juce::Graphics& g)
{
    UpdateDialogueStyle::paintModernBackground (*this, g, divider);
}

void ModernUpdateSourceComponent::resized()
{
    auto area = getLocalBounds().reduced (30, 20);
    heading.setBounds (area.removeFromTop (16));
    area.removeFromTop (12);
    divider = area.removeFromTop (2);
    area.removeFromTop (15);

    // Cut off before the rows, so the buttons keep their height when the dialogue is low and the
    // rows lose theirs.
    auto buttons = area.removeFromBottom (50);
    cancelButton.setBounds (buttons.removeFromLeft (120));
    nextButton.setBounds (buttons.removeFromRight (120));

    auto webRow = area.removeFromTop (60);
    webOption.setBounds (webRow.removeFromLeft (30).withSizeKeepingCentre (30, 30));
    webLabel.setBounds (webRow.removeFromLeft (180));
    versionLabel.setBounds (webRow);

    auto fileRow = area.removeFromTop (60);
    fileOption.setBounds (fileRow.removeFromLeft (30).withSizeKeepingCentre (30, 30));
    fileLabel.setBounds (fileRow.removeFromLeft (110));
    // The editor is wider than its 120 pixel slot and reaches 4 pixels past it on both sides.
    pathEditor.setBounds (fileRow.removeFromLeft (120).withSizeKeepingCentre (128, 30));
    browseButton.setBounds (fileRow.withSizeKeepingCentre (40, 45));
}
