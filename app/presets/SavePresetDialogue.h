#pragma once

#include "app/presets/SavePresetDialogueComponent.h"

#include <memory>

class ProductDefinition;
class Serializable;
class TessmarInterface;

/** The classic save-preset dialog: saves the device settings under the typed name (refusing an
    empty name or "Name", asking before it replaces a preset of that name) or exports them to a
    chosen file, and closes once the preset is written. A write that fails is reported and the
    dialog stays open. */
class SavePresetDialogue : public SavePresetDialogueComponent::Listener
{
public:
    SavePresetDialogue (TessmarInterface& device, Serializable* content, const ProductDefinition& definition);
    ~SavePresetDialogue() override;

    /** Shows the dialog modally; returns 1 once a preset was written, 0 when it was closed. */
    int runModal (juce::Component* componentToCentreAround);

    /** The dialog's owner goes: the dialog closes and writes nothing more, even when a
        message box of it is still up. */
    void abandon();

    SavePresetDialogueComponent* getBody() const noexcept { return body.get(); }

    void exportRequested() override;
    void saveRequested() override;
    void closeRequested() override;

private:
    /** The classic message box over the dialog; true for OK, false for Cancel or when the
        dialog was abandoned meanwhile. */
    bool warn (const juce::String& title, const juce::String& message, bool withCancel);
    void closeWith (int result);

    TessmarInterface& device;
    Serializable* content;
    const ProductDefinition& definition;
    std::unique_ptr<SavePresetDialogueComponent> body;
    bool abandoned = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePresetDialogue)
};
