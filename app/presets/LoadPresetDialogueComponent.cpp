/*
 * Shows the presets in a list, with buttons to load one, delete several or browse for a file.
 * Loading and closing are only requested from the listeners, whereas deleting is carried out here
 * through PresetStore. The rows come from a PresetListModel, which has to be refreshed whenever
 * the stored presets may have changed, and row numbers taken before a refresh must not be used
 * after it.
 */
#include "app/presets/LoadPresetDialogueComponent.h"

#include "app/presets/PresetDialogueWindow.h"
#include "app/presets/PresetListModel.h"
#include "app/presets/PresetStore.h"
#include "ui/look/QoroLookAndFeel.h"

LoadPresetDialogueComponent::LoadPresetDialogueComponent (const ProductDefinition& product)
    : juce::Component ("Load Preset Dialogue Component"),
      definition (product)
{
    browseButton.setName ("Browse Button");
    browseButton.setButtonText (TRANS ("new button"));
    cancelButton.setName ("Cancel Button");
    cancelButton.setButtonText (TRANS ("Cancel"));
    okButton.setName ("Ok Button");
    okButton.setButtonText (TRANS ("Ok"));
    deleteButton.setName ("Delete Button");
    deleteButton.setButtonText (TRANS ("Delete"));

    browseButton.addListener (this);
    cancelButton.addListener (this);
    deleteButton.addListener (static_cast<juce::Button::Listener*> (this));
    okButton.addListener (static_cast<ModifierKeyButton::Listener*> (this));

    listModel = std::make_unique<PresetListModel> (presetList, *this, definition);
    presetList.setModel (listModel.get());
    // Several rows can be chosen for Delete; OK loads only when exactly one is selected.
    presetList.setMultipleSelectionEnabled (true);
    // Alpha 0 lets the background picture show through the list.
    presetList.setColour (juce::ListBox::backgroundColourId, juce::Colour (0x00000000));
    presetList.setColour (juce::ListBox::outlineColourId, juce::Colour (0x00000000));
    presetList.setColour (juce::ListBox::textColourId, juce::Colours::white);

    for (auto* child : std::initializer_list<juce::Component*> { &browseButton, &cancelButton, &okButton, &presetList, &deleteButton })
        addAndMakeVisible (child);

    backgroundImage = QoroLookAndFeel::getDialogueBackground (QoroLookAndFeel::DialogueBackground::managePresets);
    setSize (width, height);
}

LoadPresetDialogueComponent::~LoadPresetDialogueComponent()
{
    // The list holds a plain pointer to the model, so it is detached before either is destroyed,
    // whichever goes first.
    presetList.setModel (nullptr);
}

void LoadPresetDialogueComponent::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.add (listener);
}

void LoadPresetDialogueComponent::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void LoadPresetDialogueComponent::requestLoadPreset (const juce::String& name)
{
    listeners.call ([&] (Listener& l) { l.loadPresetRequested (name); });
}

void LoadPresetDialogueComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
    g.drawImage (backgroundImage, juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height));
}

void LoadPresetDialogueComponent::resized()
{
    const int h = getHeight();
    browseButton.setBounds (180, 62, 40, 45);
    cancelButton.setBounds (43, h - 84, 120, 60);
    okButton.setBounds (237, h - 84, 120, 60);
    presetList.setBounds (50, 152, 300, 328);
    // Half the width less 20 centres the button, which is 40 wide, between Cancel and OK.
    deleteButton.setBounds (getWidth() / 2 - 20, h - 72, 40, 40);
}

void LoadPresetDialogueComponent::buttonClicked (juce::Button* button)
{
    if (button == &browseButton)
    {
        // Choosing a file sends only the load request; unlike OK, no close request follows from
        // here.
        chooser.launch (PresetFileChooser::Mode::open, [this] (const juce::File& file) {
            listeners.call ([&] (Listener& l) { l.loadFileRequested (file); });
        });
    }
    else if (button == &cancelButton)
    {
        listeners.call ([] (Listener& l) { l.closeRequested(); });
    }
    else if (button == &deleteButton)
    {
        deleteSelected();
    }
}

void LoadPresetDialogueComponent::deleteSelected()
{
    // The names shown, first: every deletion changes the rows.
    juce::StringArray chosen;
    const auto selected = presetList.getSelectedRows();
    // selected[i] is the i-th selected row, not row i: with rows 2 and 5 selected, selected[1] is
    // 5. Rows without a name are skipped.
    for (int i = 0; i < selected.size(); ++i)
        if (const auto name = listModel->getShownName (selected[i]); name.isNotEmpty())
            chosen.add (name);

    bool anyFailed = false;
    for (const auto& name : chosen)
    {
        // The deletion must stand to the left of ||. With anyFailed first, one failure would
        // short-circuit the expression and the remaining presets would not be deleted.
        anyFailed = ! PresetStore::deletePreset (name, definition) || anyFailed;
        listModel->refresh();
        // The selection is kept by row number, so after a refresh it could mark other presets.
        presetList.deselectAllRows();
    }

    // Shown once after the loop, however many deletions failed.
    if (anyFailed)
        PresetDialogueWindow::warn ("Warning // Preset not deleted", "The preset file could not be changed.", false, this);
}

// With no row or several rows selected, OK loads nothing and just asks to be closed. The modifier
// keys are ignored.
void LoadPresetDialogueComponent::modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys&)
{
    if (button != &okButton)
        return;

    if (presetList.getNumSelectedRows() == 1)
    {
        if (const auto name = listModel->getShownName (presetList.getSelectedRow()); name.isNotEmpty())
            requestLoadPreset (name);
        listModel->refresh();
    }

    // Sent last, so that the load request and the refresh are finished before a listener closes
    // the dialogue.
    listeners.call ([] (Listener& l) { l.closeRequested(); });
}
