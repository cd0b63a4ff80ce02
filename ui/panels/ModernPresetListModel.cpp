/*
 * Feeds the preset list box from a cached list of names and carries out what its rows ask for:
 * select, load, delete and rename. The selection is kept as a name, not a row number, so it
 * survives a change of order. Deleting and renaming both end in refresh(), which reads the names
 * again and drops a selection that no longer exists.
 */
#include "ui/panels/ModernPresetListModel.h"

#include "app/presets/PresetFileName.h"
#include "app/presets/PresetStore.h"
#include "ui/look/AccessibilityAnnouncer.h"
#include "ui/panels/LoadPresetComponent.h"
#include "ui/panels/PresetMessageBox.h"
#include "ui/panels/PresetModel.h"

ModernPresetListModel::ModernPresetListModel (juce::ListBox& box, LoadPresetComponent& loadPage,
                                              const ProductDefinition& definition)
    : listBox (box), page (loadPage), product (definition)
{
}

ModernPresetListModel::~ModernPresetListModel() = default;

void ModernPresetListModel::refresh()
{
    // The names must be current before updateContent(), which asks getNumRows() for the count.
    names = PresetStore::getPresetNames (product);
    ++folderScans;
    if (! names.contains (selectedName))
        selectedName = {};
    listBox.updateContent();
    listBox.repaint();
    page.resized(); // the list is as high as its rows
}

int ModernPresetListModel::getNumRows()
{
    ++listQueries;
    return names.size();
}

// Gives null for a row that has no component at present, such as one scrolled out of view, so
// callers must check.
PresetModel* ModernPresetListModel::getRowComponent (int row) const
{
    return dynamic_cast<PresetModel*> (listBox.getComponentForRowNumber (row));
}

juce::Component* ModernPresetListModel::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    ++listQueries;
    // The list box hands over ownership of the existing component, so it is deleted here whenever
    // it is not returned.
    if (! juce::isPositiveAndBelow (row, names.size()))
    {
        delete existing;
        return nullptr;
    }

    auto* rowComponent = dynamic_cast<PresetModel*> (existing);
    if (rowComponent == nullptr)
    {
        delete existing;
        rowComponent = new PresetModel (*this);
    }

    // Components are reused for other rows, so both name and selection are set each time.
    rowComponent->setPreset (row, names[row]);
    rowComponent->setSelected (selectedName.isNotEmpty() && names[row] == selectedName);
    return rowComponent;
}

void ModernPresetListModel::rowClicked (PresetModel& row)
{
    for (int i = 0; i < names.size(); ++i)
        if (auto* other = getRowComponent (i); other != nullptr && other != &row)
        {
            // Tested before the flag is cleared, so only the row that was selected loses its
            // description.
            if (other->isSelected())
                other->setDescription ({});
            other->setSelected (false);
        }

    selectedName = row.getPresetName();
    row.setSelected (true);
    row.setDescription ("selected preset");
    AccessibilityAnnouncer::announce (row, selectedName + " selected", AccessibilityAnnouncer::Priority::high);
    page.getLoadButton().setDescription ("toggle this button to load the " + selectedName
                                         + " preset and return to the mixer window");
}

void ModernPresetListModel::loadPresetNamed (const juce::String& name)
{
    page.presetNamedChosen (name);
}

void ModernPresetListModel::deletePresetNamed (const juce::String& name)
{
    const bool deleted = PresetStore::deletePreset (name, product);
    // Done after a failure too, so the list matches the folder before the user is told.
    refresh();
    if (deleted)
    {
        AccessibilityAnnouncer::announce (page, name + " deleted", AccessibilityAnnouncer::Priority::high);
        return;
    }
    PresetMessageBox::run ("Preset not deleted", "The preset file could not be changed.", false, &page);
}

presetUiInterface::RenameResult ModernPresetListModel::renamePresetNamed (PresetModel& row, const juce::String& newName)
{
    // The row's own name: the folder may have changed since the list was read.
    const auto oldName = row.getPresetName();
    auto result = RenameResult::renamed;

    // An empty name is reported as nameTaken, and so is renaming an existing preset to its own
    // name.
    if (newName.isEmpty() || PresetStore::presetExists (newName, product))
        result = RenameResult::nameTaken;
    else if (! PresetStore::renamePreset (oldName, newName, product))
        result = PresetStore::presetExists (newName, product) ? RenameResult::nameTaken : RenameResult::notWritten;

    // The selection takes the stored, shortened form of the name before refresh(), which would
    // otherwise not find it and clear it.
    if (result == RenameResult::renamed && selectedName == oldName)
        selectedName = PresetFileName::storedName (newName).substring (0, PresetFileName::maxLength);
    refresh();
    return result;
}
