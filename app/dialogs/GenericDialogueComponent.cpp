/*
 * Builds, paints and lays out the classic message-box body and reports its two answers. Cancel
 * arrives as an ordinary button click and OK through a second listener interface that also carries
 * the modifier keys; both are passed on to the registered listeners. The body closes nothing
 * itself, so a listener has to end the window.
 */
#include "app/dialogs/GenericDialogueComponent.h"

#include "app/dialogs/DialogAssets.h"

GenericDialogueComponent::GenericDialogueComponent (const juce::String& title, const juce::String& message)
    : juce::Component (title),
      background (juce::ImageCache::getFromMemory (DialogAssets::classic_body_png, (int) DialogAssets::classic_body_pngSize))
{
    titleLabel.setFont (juce::Font ("Zurich BdEx BT", 15.0f, juce::Font::bold));
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setText (title, juce::dontSendNotification);
    messageLabel.setFont (juce::Font ("Zurich BdEx BT", 14.0f, juce::Font::plain));
    messageLabel.setJustificationType (juce::Justification::topLeft);
    messageLabel.setText (message, juce::dontSendNotification);

    // The picture behind the labels is light in every look.
    titleLabel.setColour (juce::Label::textColourId, juce::Colour (0xff1a1a1a));
    messageLabel.setColour (juce::Label::textColourId, juce::Colour (0xff303030));

    cancelButton.setName ("Cancel Button");
    okButton.setName ("Ok Button");
    cancelButton.addListener (this);
    // This object is a listener of both kinds; the cast picks the one whose callback receives the
    // modifier keys.
    okButton.addListener (static_cast<ModifierKeyButton::Listener*> (this));

    for (auto* c : std::initializer_list<juce::Component*> { &titleLabel, &cancelButton, &okButton, &messageLabel })
        addAndMakeVisible (c);

    // The change of size makes JUCE call resized(), which places the children.
    setSize (width, height);
}

GenericDialogueComponent::~GenericDialogueComponent()
{
    cancelButton.removeListener (this);
    okButton.removeListener (static_cast<ModifierKeyButton::Listener*> (this));
}

void GenericDialogueComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);

    // The whole picture is stretched to 400 by 300. If it could not be decoded, the white fill
    // remains as background.
    if (background.isValid())
        g.drawImage (background, 0, 0, width, height, 0, 0, background.getWidth(), background.getHeight());
}

void GenericDialogueComponent::resized()
{
    titleLabel.setBounds (8, 8, 384, 40);
    messageLabel.setBounds (40, 88, 320, 112);
    // At height 300 the buttons span 216 to 276. Cancel starts 43 from the left and OK ends at 237
    // + 120 = 357, 43 from the right.
    cancelButton.setBounds (43, getHeight() - 84, 120, 60);
    okButton.setBounds (237, getHeight() - 84, 120, 60);
}

void GenericDialogueComponent::modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys& modifiers)
{
    if (button == &okButton)
        listeners.confirmed (modifiers);
}

void GenericDialogueComponent::buttonClicked (juce::Button* button)
{
    if (button == &cancelButton)
        listeners.cancelled();
}
