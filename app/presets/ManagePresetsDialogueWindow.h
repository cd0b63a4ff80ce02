#pragma once

#include "app/presets/LoadPresetDialogueComponent.h"
#include "app/presets/PresetStore.h"

#include <memory>

class ProductDefinition;
class Serializable;
class TessmarInterface;

/** The classic manage-presets dialog: loads a preset by name or from a file through the preset
    store and closes; a file that loads nothing is said so in the classic message box and the
    dialog stays open. Renaming and deleting happen in its body. */
class ManagePresetsDialogueWindow : public LoadPresetDialogueComponent::Listener
{
public:
    /** content (may be null) takes a loaded preset's "gui" element. */
    ManagePresetsDialogueWindow (TessmarInterface& device, Serializable* content, const ProductDefinition& definition);
    ~ManagePresetsDialogueWindow() override;

    /** Shows the dialog modally and returns when it has closed (0). */
    int runModal (juce::Component* componentToCentreAround);

    /** The dialog's owner goes: the dialog closes and loads nothing more. */
    void abandon();

    LoadPresetDialogueComponent* getBody() const noexcept { return body.get(); }

    void closeRequested() override;
    void loadFileRequested (const juce::File& file) override;
    void loadPresetRequested (const juce::String& name) override;

private:
    const ProductDefinition& definition;
    std::unique_ptr<PresetStore> store;
    std::unique_ptr<LoadPresetDialogueComponent> body;
    bool abandoned = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ManagePresetsDialogueWindow)
};
