/*
 * Collects a preset name or an export file from the user and passes it to the registered
 * listeners; the page itself stores nothing. The Return key and the SAVE button both end in save,
 * which refuses an empty name, while the export button goes through the file chooser. Both routes
 * meet in tellListeners, which allows for a listener that deletes the page.
 */
#include "ui/panels/SavePresetComponent.h"

#include "ui/look/PainterProperties.h"
#include "ui/panels/PresetMessageBox.h"

SavePresetComponent::SavePresetComponent (const ProductDefinition& product, const juce::String& initialName)
    : PresetPageBase (product, "SAVE Preset", "SAVE MIXER"),
      nameEditor ("Name Editor", placeholder),
      saveButton ("SAVE", 0),
      exportButton ("OR EXPORT MIXER CONFIGURATION TO FILE", 0)
{
    setName ("SavePresetComponent");
    nameEditor.setJustification (juce::Justification::centred);
    nameEditor.setFont (juce::Font (22.0f));
    nameEditor.setMultiLine (false);
    nameEditor.setEscapeAndReturnKeysConsumed (false); // Escape closes the pages
    nameEditor.setDescription ("Enter the name of the preset to be saved");
    if (initialName.isNotEmpty())
        nameEditor.setText (initialName, false);
    // Registered after the initial text is set, so filling the field does not count as an edit.
    nameEditor.addListener (this);
    addAndMakeVisible (nameEditor);

    saveButton.setButtonText (TRANS ("SAVE"));
    saveButton.getProperties().set (PainterProperties::style, 3);
    exportButton.setButtonText (TRANS ("OR EXPORT MIXER CONFIGURATION TO FILE"));
    exportButton.getProperties().set (PainterProperties::style, 0);
    exportButton.setDescription ("Press this button to save the mixer configuration by using the default system dialogue");
    for (auto* b : { &saveButton, &exportButton })
    {
        b->setClickingTogglesState (false);
        // The field keeps the focus, so a click does not bring its placeholder back.
        b->setMouseClickGrabsKeyboardFocus (false);
        b->addListener (this);
        addAndMakeVisible (*b);
    }

    // The order sets the fade: the field starts at 250 ms, SAVE at 500 and export at 750.
    setAnimatedParts (nameEditor, saveButton, exportButton);
}

SavePresetComponent::~SavePresetComponent()
{
    nameEditor.removeListener (this);
    saveButton.removeListener (this);
    exportButton.removeListener (this);
}

// Null and repeated listeners are ignored. The array holds plain pointers it does not own, so a
// listener must remove itself before it dies.
void SavePresetComponent::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void SavePresetComponent::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

juce::String SavePresetComponent::getEnteredName() const
{
    const auto text = nameEditor.getText();
    return text == nameEditor.getPlaceholder() ? juce::String() : text;
}

// Runs from the last listener to the first, so one that removes itself does not shift those still
// to come. self is tested before listeners is touched, as a call may have deleted the page. The
// size test covers a call that removes several: if the call at index 2 empties the list, indices 1
// and 0 are skipped.
void SavePresetComponent::tellListeners (const std::function<void (Listener&)>& call)
{
    juce::Component::SafePointer<SavePresetComponent> self (this);
    for (int i = listeners.size(); --i >= 0;)
    {
        if (self == nullptr)
            return;
        if (i < listeners.size())
            call (*listeners.getUnchecked (i));
    }
}

void SavePresetComponent::save()
{
    const auto name = getEnteredName();
    if (name.isEmpty())
    {
        PresetMessageBox::run ("Invalid preset name", "Please enter a valid preset name.", false, this);
        return;
    }
    // name is a local copy, so it stays valid for the listener even if the page is deleted during
    // the call.
    tellListeners ([&name] (Listener& l) { l.presetNameEntered (name); });
}

void SavePresetComponent::modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys&)
{
    if (button == &saveButton)
        save();
    else if (button == &exportButton)
        chooser.launch (PresetFileChooser::Mode::save,
                        [this] (const juce::File& file) { tellListeners ([&file] (Listener& l) { l.exportFileChosen (file); }); });
}

void SavePresetComponent::textEditorTextChanged (juce::TextEditor&)
{
    saveButton.setDescription ("Toggle this button to save the " + getEnteredName() + " preset");
}

void SavePresetComponent::textEditorReturnKeyPressed (juce::TextEditor&)
{
    save();
}

// The name and SAVE bands follow the headings, while export is pinned to the bottom. On a 400 by
// 500 page, 290 remain below the headings; the bands take 160 and 40, and export takes the last 40
// of the remaining 90, leaving a gap of 50.
void SavePresetComponent::resized()
{
    auto area = layOutTop();
    placeInBand (nameEditor, area, 300, 40, 160);
    placeInBand (saveButton, area, 120, 40, 40);
    const auto bottom = area.removeFromBottom (juce::jmin (40, area.getHeight()));
    exportButton.setBounds (bottom.withSizeKeepingCentre (juce::jmin (280, bottom.getWidth()), bottom.getHeight()));
    layoutChanged();
}
