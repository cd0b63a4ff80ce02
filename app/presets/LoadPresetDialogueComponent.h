#pragma once

#include "ui/panels/PresetFileChooser.h"
#include "ui/widgets/BrowseButton.h"
#include "ui/widgets/CancelButton.h"
#include "ui/widgets/DeleteButton.h"
#include "ui/widgets/OkButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class PresetListModel;
class ProductDefinition;

/** The body of the classic manage-presets dialog (400 by 600): the product's presets in a list
    (several may be selected; a double click loads one, a click on a selected one renames it),
    a folder button that loads a preset file, OK that loads the one selected preset, Delete that
    deletes the selected presets (a failure is said in the classic message box), and Cancel.
    OK, Delete and renaming act on the names the rows show, whatever has changed in the
    folder since the list was read. */
class LoadPresetDialogueComponent : public juce::Component,
                                    public juce::Button::Listener,
                                    public ModifierKeyButton::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void closeRequested() = 0;
        virtual void loadFileRequested (const juce::File& file) = 0;
        virtual void loadPresetRequested (const juce::String& name) = 0;
    };

    static constexpr int width = 400, height = 600;

    explicit LoadPresetDialogueComponent (const ProductDefinition& definition);
    ~LoadPresetDialogueComponent() override;

    /** Ignores null and listeners already present; listeners are told last-added first. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Tells every listener to load the named preset (the list's double click). */
    void requestLoadPreset (const juce::String& name);

    const ProductDefinition& getDefinition() const noexcept { return definition; }
    juce::ListBox& getPresetList() noexcept { return presetList; }
    PresetListModel& getListModel() noexcept { return *listModel; }
    juce::Button& getBrowseButton() noexcept { return browseButton; }
    juce::Button& getCancelButton() noexcept { return cancelButton; }
    juce::Button& getOkButton() noexcept { return okButton; }
    juce::Button& getDeleteButton() noexcept { return deleteButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    void buttonClicked (juce::Button* button) override;
    void modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys& modifiers) override;

private:
    void deleteSelected();

    const ProductDefinition& definition;
    juce::ListenerList<Listener> listeners; // told last-added first
    BrowseButton browseButton;
    CancelButton cancelButton;
    OkButton okButton;
    DeleteButton deleteButton;
    juce::ListBox presetList { "Preset List Component" };
    std::unique_ptr<PresetListModel> listModel;
    juce::Image backgroundImage;
    PresetFileChooser chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoadPresetDialogueComponent)
};
