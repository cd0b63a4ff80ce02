/*
 * Supplies the preset list with one label per name and turns mouse clicks on those labels into
 * selecting, renaming or loading. The names are cached in shown, and row numbers index that cache,
 * so a rename or a load uses what the user sees. A click on a selected row opens the label's
 * editor; its changed text comes back through labelTextChanged, which renames through PresetStore
 * and reads the names again.
 */
#include "app/presets/PresetListModel.h"

#include "app/presets/LoadPresetDialogueComponent.h"
#include "app/presets/PresetStore.h"

namespace
{
/** The row label that the event came from: the label itself or its open editor. */
juce::Label* labelOf (juce::Component* component)
{
    if (auto* label = dynamic_cast<juce::Label*> (component))
        return label;
    return component != nullptr ? component->findParentComponentOfClass<juce::Label>() : nullptr;
}
} // namespace

PresetListModel::PresetListModel (juce::ListBox& listBox, LoadPresetDialogueComponent& dialogue, const ProductDefinition& product)
    : list (listBox), owner (dialogue), definition (product)
{
    mouseEvents.addListener (this);
}

PresetListModel::~PresetListModel()
{
    mouseEvents.removeListener (this);
}

int PresetListModel::rowOf (const juce::Label& label) const
{
    // The list knows its row components; the label lies inside one.
    return list.getRowNumberOfComponent (label.getParentComponent());
}

void PresetListModel::readNames()
{
    shown = PresetStore::getPresetNames (definition);
    hasRead = true;
}

void PresetListModel::refresh()
{
    readNames();
    list.updateContent();
}

juce::String PresetListModel::getShownName (int row) const
{
    return juce::isPositiveAndBelow (row, shown.size()) ? shown[row] : juce::String();
}

int PresetListModel::getNumRows()
{
    // The first request for the row count fills the cache; later ones do not touch the disk, and
    // refresh is what reads again.
    if (! hasRead)
        readNames();
    return shown.size();
}

void PresetListModel::paintListBoxItem (int, juce::Graphics& g, int, int, bool selected)
{
    if (selected)
        g.fillAll (juce::Colour (selectedColour));
}

juce::Component* PresetListModel::refreshComponentForRow (int row, bool selected, juce::Component* existing)
{
    auto* label = dynamic_cast<juce::Label*> (existing);

    if (! juce::isPositiveAndBelow (row, shown.size()))
    {
        // The component handed in is this method's to reuse or delete, so it must be deleted
        // before null is returned.
        delete existing;
        return nullptr;
    }

    if (label == nullptr)
    {
        delete existing;
        label = new juce::Label();
        // Nested: a click in the open editor counts as a click on the row.
        label->addMouseListener (&mouseEvents, true);
    }

    label->setText (shown[row], juce::dontSendNotification);
    label->setFont (juce::Font ((float) list.getRowHeight() * 0.7f));
    label->setColour (juce::Label::backgroundColourId, selected ? juce::Colour (selectedColour) : juce::Colours::transparentBlack);
    label->setColour (juce::Label::textColourId, juce::Colours::white);
    // Losing the selection also ends editing by click; a selected row keeps the state
    // componentMouseUp gave it.
    if (! selected)
        label->setEditable (false);
    return label;
}

void PresetListModel::componentMouseUp (const juce::MouseEvent& e)
{
    auto* label = labelOf (e.eventComponent);
    // A click that belongs to no label, or to a label outside the rows, gives -1 and is ignored.
    const int row = label != nullptr ? rowOf (*label) : -1;
    if (row < 0)
        return;

    // Tested before the click count, so a double click with Shift, Ctrl or Alt changes the
    // selection and loads nothing.
    if (e.mods.isShiftDown() || e.mods.isCtrlDown() || e.mods.isAltDown())
    {
        list.selectRowsBasedOnModifierKeys (row, e.mods, true);
        return;
    }

    // On a selected row the first click of a double click has already opened the editor, so the
    // second must close it. hideEditor (true) discards the typed text, and so no rename is
    // triggered.
    if (e.getNumberOfClicks() >= 2)
    {
        // An editor that reported the click goes once its own handling is over.
        if (e.eventComponent == label)
            label->hideEditor (true);
        else
            juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<juce::Label> (label)] {
                if (safe != nullptr)
                    safe->hideEditor (true);
            });
        label->setEditable (false);
        owner.requestLoadPreset (label->getText());
        return;
    }

    if (list.isRowSelected (row))
    {
        // Listening starts with the edit and ends in labelTextChanged.
        label->addListener (this);
        label->setEditable (true);
        label->showEditor();
        return;
    }

    list.deselectAllRows();
    list.selectRow (row);
}

void PresetListModel::labelTextChanged (juce::Label* label)
{
    // The name the row showed, not the row's place in the folder as it is now.
    const int row = rowOf (*label);
    const auto oldName = getShownName (row);

    // The old name is put back without notification, which would otherwise call this method again.
    if (! PresetStore::renamePreset (oldName, label->getText(), definition))
        label->setText (oldName, juce::dontSendNotification);

    // The row is deselected before the refresh: names are sorted, so after a rename this row
    // number may show another preset.
    list.deselectRow (row);
    label->removeListener (this);
    refresh();
}
