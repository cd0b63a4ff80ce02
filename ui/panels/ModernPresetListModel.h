#pragma once

#include "ui/panels/presetUiInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

class LoadPresetComponent;
class PresetModel;
class ProductDefinition;

/** The rows of the load page's list: the product's preset names, read from the folder once
    per refresh, each shown by a PresetModel. Selecting, loading, deleting and renaming go
    through here. */
class ModernPresetListModel : public juce::ListBoxModel, public juce::TextEditor::Listener, public presetUiInterface
{
public:
    ModernPresetListModel (juce::ListBox& listBox, LoadPresetComponent& page, const ProductDefinition& product);
    ~ModernPresetListModel() override;

    /** Reads the names from the folder and updates the list box. */
    void refresh();

    const juce::StringArray& getNames() const noexcept { return names; }
    const juce::String& getSelectedName() const noexcept { return selectedName; }
    int getNumFolderScans() const noexcept { return folderScans; }
    /** How often the list box asked for the rows or a row (each would be a folder scan if the
        names were read there). */
    int getNumListQueries() const noexcept { return listQueries; }

    /** The row component showing that row, when it is on screen. */
    PresetModel* getRowComponent (int row) const;

    // juce::ListBoxModel
    int getNumRows() override;
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow (int row, bool isRowSelected, juce::Component* existing) override;

    // presetUiInterface
    void rowClicked (PresetModel& row) override;
    void loadPresetNamed (const juce::String& name) override;
    void deletePresetNamed (const juce::String& name) override;
    RenameResult renamePresetNamed (PresetModel& row, const juce::String& newName) override;

private:
    juce::ListBox& listBox;
    LoadPresetComponent& page;
    const ProductDefinition& product;
    juce::StringArray names;
    juce::String selectedName;
    int folderScans = 0, listQueries = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernPresetListModel)
};
