#pragma once

#include "app/dialogs/DialogueListeners.h"
#include "ui/widgets/IlluminatedButton.h"

#include <memory>

/** The modern body of the message box, 455 by 300: title, message with an optional icon to its
    left, and the "CANCEL" and "OK" lit buttons. */
class ModernGenericDialogueComponent : public juce::Component, public ModifierKeyButton::Listener
{
public:
    using Listener = DialogueListener;

    static constexpr int width = 455;
    static constexpr int height = 300;

    ModernGenericDialogueComponent (const juce::String& title, const juce::String& message);
    ~ModernGenericDialogueComponent() override;

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    void setCancelButtonVisible (bool shouldBeVisible) { cancelButton.setVisible (shouldBeVisible); }
    void setOkButtonVisible (bool shouldBeVisible) { okButton.setVisible (shouldBeVisible); }

    /** Shows a picture (SVG or bitmap) left of the message; data that is no picture shows none. */
    void setIcon (const void* data, size_t size);

    /** Shows the program's warning icon. */
    void setWarningIcon();

    juce::Label& getTitleLabel() noexcept { return titleLabel; }
    juce::Label& getMessageLabel() noexcept { return messageLabel; }
    IlluminatedButton& getCancelButton() noexcept { return cancelButton; }
    IlluminatedButton& getOkButton() noexcept { return okButton; }
    juce::Drawable* getIcon() const noexcept { return icon.get(); }
    /** The column the icon is fitted into; empty without an icon. */
    juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    void modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys& modifiers) override;

private:
    DialogueListeners listeners;
    juce::Label titleLabel { "Title Label" };
    IlluminatedButton cancelButton { "Cancel Button", 0 };
    IlluminatedButton okButton { "OK Button", 0 };
    juce::Label messageLabel { "Body Label" };
    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> iconArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernGenericDialogueComponent)
};
