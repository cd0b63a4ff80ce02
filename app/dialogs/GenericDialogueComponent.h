/*
 * Declares a message-box body that owns its labels and buttons and turns clicks into calls on
 * DialogueListener. It inherits two listener interfaces because the OK and Cancel buttons report
 * in different ways.
 */
#pragma once

#include "app/dialogs/DialogueListeners.h"
#include "ui/widgets/CancelButton.h"
#include "ui/widgets/OkButton.h"

/** The classic body of the message box, 400 by 300: title, message, and the Cancel and OK
    picture buttons over a background picture. */
class GenericDialogueComponent : public juce::Component, public ModifierKeyButton::Listener, public juce::Button::Listener
{
public:
    using Listener = DialogueListener;

    /* The constructor sets this size and paint() scales the picture to it, so the fixed positions
       in resized() must be changed along with it. */
    static constexpr int width = 400;
    static constexpr int height = 300;

    GenericDialogueComponent (const juce::String& title, const juce::String& message);
    ~GenericDialogueComponent() override;

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    /* Hides the button without moving the other one, whose bounds are fixed. */
    void setCancelButtonVisible (bool shouldBeVisible) { cancelButton.setVisible (shouldBeVisible); }
    void setOkButtonVisible (bool shouldBeVisible) { okButton.setVisible (shouldBeVisible); }

    /* These references point to members and are valid only while the body lives. */
    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Label& getMessageLabel() noexcept { return messageLabel; }
    juce::Button& getCancelButton() noexcept { return cancelButton; }
    ModifierKeyButton& getOkButton() noexcept { return okButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    void modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys& modifiers) override;
    void buttonClicked (juce::Button* button) override;

private:
    /* Holds plain pointers, so a listener must outlive this body or remove itself first. */
    DialogueListeners listeners;
    juce::Label titleLabel { "Title Label" };
    CancelButton cancelButton;
    OkButton okButton;
    juce::Label messageLabel { "Body Label" };
    juce::Image background;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericDialogueComponent)
};
