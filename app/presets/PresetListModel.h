#pragma once

#include "ui/widgets/ComponentMouseEvent.h"

#include <juce_gui_basics/juce_gui_basics.h>

class LoadPresetDialogueComponent;
class ProductDefinition;

/** The rows of the manage-presets list: one label per preset name, as read from the preset
    folder when the list was last refreshed (everything the dialog does acts on the names
    shown, whatever has changed in the folder since). A click selects a row (with Shift, Ctrl or Alt as a list click
    does), a click on a selected row opens its name for editing and the edited name renames the
    preset (a refused name is put back), a double click loads the preset. */
class PresetListModel : public juce::ListBoxModel,
                        public juce::Label::Listener,
                        public ComponentMouseEvent::Listener,
                        public juce::TextEditor::Listener
{
public:
    static constexpr juce::uint32 selectedColour = 0xff808080;

    PresetListModel (juce::ListBox& list, LoadPresetDialogueComponent& owner, const ProductDefinition& definition);
    ~PresetListModel() override;

    /** Reads the names again and updates the list. */
    void refresh();

    /** The name the row shows; empty beyond the rows. */
    juce::String getShownName (int row) const;

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics& g, int width, int height, bool selected) override;
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;

    void labelTextChanged (juce::Label* label) override;

    void componentMouseUp (const juce::MouseEvent& e) override;
    void componentMouseEnter (const juce::MouseEvent&) override {}
    void componentMouseExit (const juce::MouseEvent&) override {}

private:
    int rowOf (const juce::Label& label) const;
    void readNames();

    juce::ListBox& list;
    LoadPresetDialogueComponent& owner;
    const ProductDefinition& definition;
    ComponentMouseEvent mouseEvents;
    juce::StringArray shown;
    bool hasRead = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetListModel)
};
