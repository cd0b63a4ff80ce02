/*
 * Lays out the dialog's controls over a background image and turns clicks into calls on the
 * registered listeners. Save, Return in the editor and Return on the dialog all end in a click on
 * the Save button, so they share one path through buttonClicked. An export goes through the file
 * chooser before the listeners hear of it.
 */
#include "app/presets/SavePresetDialogueComponent.h"

#include "ui/look/QoroLookAndFeel.h"

SavePresetDialogueComponent::SavePresetDialogueComponent()
    : juce::Component ("Save Preset Dialogue Component")
{
    browseButton.setName ("Browse Button");
    browseButton.setButtonText ("new button");
    cancelButton.setName ("Cancel Button");
    cancelButton.setButtonText ("Cancel");
    saveButton.setName ("Save Button");
    saveButton.setButtonText ("Save");
    // One listener serves all three buttons; buttonClicked tells them apart by address.
    for (auto* button : std::initializer_list<juce::Button*> { &browseButton, &cancelButton, &saveButton })
        button->addListener (this);

    nameEditor.setMultiLine (false);
    nameEditor.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    // Alpha 0 lets the background image show through the editor.
    nameEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00ffffff));
    nameEditor.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff808080));
    nameEditor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    nameEditor.setColour (juce::CaretComponent::caretColourId, juce::Colour (0xff808080));
    nameEditor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    nameEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    nameEditor.setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
    // The editor keeps Return for itself; it clicks Save as the dialog's Return does.
    nameEditor.onReturnKey = [this] { saveButton.triggerClick(); };

    for (auto* child : std::initializer_list<juce::Component*> { &browseButton, &nameEditor, &cancelButton, &saveButton })
        addAndMakeVisible (child);

    backgroundImage = QoroLookAndFeel::getDialogueBackground (QoroLookAndFeel::DialogueBackground::savePreset);
    setWantsKeyboardFocus (true);
    // Sizing comes last because it calls resized(), which places the children.
    setSize (width, height);
}

SavePresetDialogueComponent::~SavePresetDialogueComponent() = default;

void SavePresetDialogueComponent::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.add (listener);
}

void SavePresetDialogueComponent::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void SavePresetDialogueComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
    g.drawImage (backgroundImage, juce::Rectangle<float> (0.0f, 0.0f, (float) width, (float) height));
}

void SavePresetDialogueComponent::resized()
{
    // The lower buttons hang from the bottom edge: at height 300 they start at 216 and end at 276,
    // leaving 24 pixels. Their side margins match: 43 on the left and 400 - (237 + 120) = 43 on
    // the right.
    const int h = getHeight();
    browseButton.setBounds (180, 62, 40, 45);
    nameEditor.setBounds (56, 153, 288, 24);
    cancelButton.setBounds (43, h - 84, 120, 60);
    saveButton.setBounds (237, h - 84, 120, 60);
}

bool SavePresetDialogueComponent::keyPressed (const juce::KeyPress& key)
{
    // Returning false hands other keys on to the parent component.
    if (key != juce::KeyPress::returnKey)
        return false;

    // triggerClick posts the click, so the listeners run after this handler has returned.
    saveButton.triggerClick();
    return true;
}

void SavePresetDialogueComponent::buttonClicked (juce::Button* button)
{
    if (button == &browseButton)
    {
        chooser.launch (PresetFileChooser::Mode::save, [this] (const juce::File& file) {
            // Stored before the call, because a listener's exportRequested reads it back through
            // getChosenFile.
            chosenFile = file;
            listeners.call ([] (Listener& l) { l.exportRequested(); });
        });
    }
    else if (button == &cancelButton)
    {
        listeners.call ([] (Listener& l) { l.closeRequested(); });
    }
    else if (button == &saveButton)
    {
        listeners.call ([] (Listener& l) { l.saveRequested(); });
    }
}
