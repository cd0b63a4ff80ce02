/*
 * Shows one preset name and turns mouse clicks into selecting, loading, renaming or deleting. The
 * row changes no presets itself: it asks the list, which answers a selection through
 * setSelected(). Renaming runs from mouseDown() over a timer to the label's editor, and from there
 * to labelTextChanged(). Calls into the list may delete the row, so afterwards its members are
 * used only behind a check.
 */
#include "ui/panels/PresetModel.h"

#include "ui/panels/PresetMessageBox.h"

PresetModel::PresetModel (presetUiInterface& listToReport)
    : list (listToReport), label ("PresetLabel"), deleteButton ("X", 0)
{
    setName ("PresetModel");
    label.setEditable (false, false, false);
    label.setJustificationType (juce::Justification::centred);
    // Clicks pass through the label to the row, whose mouseDown() tells them apart.
    label.setInterceptsMouseClicks (false, false);
    label.addListener (this);
    addAndMakeVisible (label);

    deleteButton.setButtonText ("X");
    deleteButton.addListener (this);
    addChildComponent (deleteButton);
    showDeleteButton (false);
    updateLabelColour();
}

PresetModel::~PresetModel()
{
    stopTimer();
    label.removeListener (this);
    deleteButton.removeListener (this);
}

void PresetModel::setPreset (int newRow, const juce::String& newName)
{
    row = newRow;
    name = newName;
    deleteButton.setDescription ("delete " + name + " preset");
    label.setText (name, juce::dontSendNotification);
    // The label's width depends on its text, so a new name needs a new layout.
    resized();
}

void PresetModel::setSelected (bool shouldBeSelected)
{
    if (selected == shouldBeSelected)
        return;

    selected = shouldBeSelected;
    // A rename still waiting for its delay must not open the editor on a row that has lost the
    // selection.
    if (! selected)
        stopTimer();
    showDeleteButton (selected && ! label.isBeingEdited());
    updateLabelColour();
}

void PresetModel::mouseDown (const juce::MouseEvent& e)
{
    // On a selected row the first click of a double click starts the rename delay. The second one
    // cancels it here, if it has not yet run out, and loads the preset instead.
    stopTimer();

    if (e.getNumberOfClicks() >= 2)
        list.loadPresetNamed (label.getText()); // may delete this row
    else if (! selected)
        list.rowClicked (*this);
    else
        startTimer (renameDelayMs);
}

void PresetModel::timerCallback()
{
    // The timer repeats by itself; stopping it makes this a single shot.
    stopTimer();
    showDeleteButton (false);
    label.showEditor();
}

void PresetModel::labelTextChanged (juce::Label*)
{
    const auto newName = label.getText();
    juce::Component::SafePointer<PresetModel> self (this);

    if (newName.isEmpty())
    {
        // An empty name never reaches the list; the label goes back to the last known one.
        label.setText (name, juce::dontSendNotification);
        PresetMessageBox::run ("Invalid preset name", "Please enter a valid preset name.", false, this);
    }
    else
    {
        const auto result = list.renamePresetNamed (*this, newName);
        // The renaming may have deleted this row, which the boxes below would otherwise use as
        // their centre.
        if (self == nullptr)
            return;

        if (result == presetUiInterface::RenameResult::nameTaken)
            PresetMessageBox::run ("Preset already exists", "Please enter a unique preset name.", false, this);
        else if (result == presetUiInterface::RenameResult::notWritten)
            PresetMessageBox::run ("Preset not saved", "The preset could not be written.", false, this);
    }

    // The list and this row may have gone while the box was up.
    if (self != nullptr)
        showDeleteButton (selected && ! label.isBeingEdited());
}

void PresetModel::editorHidden (juce::Label*, juce::TextEditor&)
{
    // Also covers an edit that ends with the text unchanged, where labelTextChanged() is not
    // called.
    showDeleteButton (selected);
}

void PresetModel::modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys&)
{
    if (button == &deleteButton)
        list.deletePresetNamed (label.getText()); // may delete this row
}

void PresetModel::showDeleteButton (bool shouldShow)
{
    deleteButton.setVisible (shouldShow);
    deleteButton.setAccessible (shouldShow);
}

void PresetModel::updateLabelColour()
{
    // The selected row in the look's highlighted text colour, the others in its label colour, dimmed.
    label.setColour (juce::Label::textColourId,
                     selected ? getLookAndFeel().findColour (juce::PopupMenu::highlightedTextColourId)
                              : getLookAndFeel().findColour (juce::Label::textColourId).withMultipliedAlpha (0.6f));
}

void PresetModel::lookAndFeelChanged()
{
    // The label stores a finished colour taken from the old look, so it has to be worked out
    // again.
    updateLabelColour();
}

void PresetModel::resized()
{
    const auto h = getHeight();
    const juce::Font font ((float) h * 0.7f);
    label.setFont (font);

    const int textWidth = font.getStringWidth (label.getText()) + 22;
    // Leaves a square of the row's height on both sides, the right one for the delete button. In a
    // row of 300 by 20 a long name is cut to 260, from 20 to 280, and the button fills 280 to 300.
    const int width = juce::jmin (textWidth, juce::jmax (0, getWidth() - 2 * h));
    auto labelBounds = juce::Rectangle<int> (width, h).withCentre (getLocalBounds().getCentre());
    label.setBounds (labelBounds);
    deleteButton.setBounds (labelBounds.getRight(), 0, h, h);
}
