#pragma once

#include "ui/panels/presetUiInterface.h"
#include "ui/widgets/IlluminatedButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One row of the preset list: the preset's name and, on the selected row, a delete button.
    A double click loads the preset; a click selects the row; a click on the selected row
    starts renaming it in place a moment later (unless a second click makes it a double click). */
class PresetModel : public juce::Component,
                    public ModifierKeyButton::Listener,
                    public juce::Label::Listener,
                    public juce::Timer
{
public:
    static constexpr int renameDelayMs = 300;

    explicit PresetModel (presetUiInterface& list);
    ~PresetModel() override;

    /** Shows the preset of the row (the label changes without notification). */
    void setPreset (int row, const juce::String& name);
    void setSelected (bool shouldBeSelected);

    int getRow() const noexcept { return row; }
    const juce::String& getPresetName() const noexcept { return name; }
    bool isSelected() const noexcept { return selected; }
    juce::Label& getLabel() noexcept { return label; }
    IlluminatedButton& getDeleteButton() noexcept { return deleteButton; }

    void mouseDown (const juce::MouseEvent& e) override;

    /** The end of the rename delay: opens the name editor. */
    void timerCallback() override;

    void labelTextChanged (juce::Label* labelThatHasChanged) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override;
    void modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys& modifiers) override;

    void resized() override;
    void lookAndFeelChanged() override;

private:
    void showDeleteButton (bool shouldShow);
    void updateLabelColour();

    presetUiInterface& list;
    juce::Label label;
    IlluminatedButton deleteButton;
    juce::String name;
    int row = -1;
    bool selected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetModel)
};
