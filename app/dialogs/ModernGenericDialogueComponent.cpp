/*
 * Builds, paints and lays out the modern message-box body. Both buttons report through the same
 * modifier-key callback, which tells them apart and passes the answer to the listeners. An icon is
 * optional and can be set at any time; the layout is then recalculated so that the message makes
 * room for it.
 */
#include "app/dialogs/ModernGenericDialogueComponent.h"

#include "app/dialogs/DialogAssets.h"

#include "ui/look/CustomColourIds.h"
#include "ui/look/CustomLookAndFeel.h"

ModernGenericDialogueComponent::ModernGenericDialogueComponent (const juce::String& title, const juce::String& message)
    : juce::Component (title)
{
    // The point height replaces the 18.0 given first; the bold style is kept.
    titleLabel.setFont (juce::Font (18.0f, juce::Font::bold).withPointHeight (16.0f).withExtraKerningFactor (0.1f));
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setEditable (false);
    titleLabel.setText (title, juce::dontSendNotification);

    messageLabel.setFont (juce::Font (15.0f).withExtraKerningFactor (0.1f));
    messageLabel.setJustificationType (juce::Justification::centredLeft);
    messageLabel.setEditable (false);
    messageLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    messageLabel.setColour (juce::TextEditor::textColourId, juce::Colours::black);
    messageLabel.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    messageLabel.setText (message, juce::dontSendNotification);

    for (auto* button : { &cancelButton, &okButton })
    {
        button->getProperties().set ("style", 0);
        button->addListener (static_cast<ModifierKeyButton::Listener*> (this));
    }
    cancelButton.setButtonText ("CANCEL");
    okButton.setButtonText ("OK");

    for (auto* c : std::initializer_list<juce::Component*> { &titleLabel, &cancelButton, &okButton, &messageLabel })
        addAndMakeVisible (c);

    setSize (width, height);
}

ModernGenericDialogueComponent::~ModernGenericDialogueComponent()
{
    for (auto* button : { &cancelButton, &okButton })
        button->removeListener (static_cast<ModifierKeyButton::Listener*> (this));
}

// The old picture is dropped even if the new data cannot be read, which leaves icon null.
void ModernGenericDialogueComponent::setIcon (const void* data, size_t size)
{
    if (icon != nullptr)
        removeChildComponent (icon.get());

    icon = juce::Drawable::createFromImageData (data, size);

    if (icon != nullptr)
        addAndMakeVisible (*icon);

    // Called directly because the body's own size has not changed, so JUCE would not call it. It
    // gives the icon its column, or returns that width to the message.
    resized();
}

void ModernGenericDialogueComponent::setWarningIcon()
{
    setIcon (DialogAssets::warning_icon_svg, DialogAssets::warning_icon_svgSize);
}

void ModernGenericDialogueComponent::paint (juce::Graphics& g)
{
    // Taken from the first modern body painted, for the whole run.
    static const juce::Colour background =
        CustomLookAndFeel::colourOr (*this, CustomColourIds::backgroundColourId, juce::Colour (0xff151618));
    g.fillAll (background);
}

void ModernGenericDialogueComponent::resized()
{
    // At 455 by 300 this leaves 395 by 260 at (30, 20). The title takes y 20 to 60, the buttons
    // 230 to 280 and a gap the 40 above them, so 130 of height remain for icon and message.
    auto area = getLocalBounds().reduced (30, 20);
    titleLabel.setBounds (area.removeFromTop (40));

    auto row = area.removeFromBottom (50);
    // Cancel is served first: a row of 395 gives both buttons 120, but one of 150 would leave OK
    // only 30.
    cancelButton.setBounds (row.removeFromLeft (juce::jmin (120, row.getWidth())));
    okButton.setBounds (row.removeFromRight (juce::jmin (120, row.getWidth())));
    area.removeFromBottom (40);

    // Cleared first so that getIconArea() does not report an old column when there is no icon.
    iconArea = {};
    if (icon != nullptr)
    {
        iconArea = area.removeFromLeft (45);
        // Scales by a transform and keeps the proportions: a square picture becomes 45 by 45,
        // centred in the column. With the gap of 10 the message then starts at x 85 and is 340
        // wide.
        icon->setTransformToFit (iconArea.toFloat(), juce::RectanglePlacement::centred);
        area.removeFromLeft (10);
    }

    messageLabel.setBounds (area);
}

void ModernGenericDialogueComponent::modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys& modifiers)
{
    // Only OK passes the modifier keys on; a cancel drops them.
    if (button == &okButton)
        listeners.confirmed (modifiers);
    else if (button == &cancelButton)
        listeners.cancelled();
}
