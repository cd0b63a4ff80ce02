#pragma once

#include "ui/panels/PresetFileChooser.h"
#include "ui/widgets/BrowseButton.h"
#include "ui/widgets/CancelButton.h"
#include "ui/widgets/LargeSaveButton.h"
#include "ui/widgets/TextEditorWithPlaceholder.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The body of the classic save-preset dialog (400 by 300): the name editor ("Name" until
    something is typed), Save (also Return), a folder button that exports to a chosen file, and
    Cancel. */
class SavePresetDialogueComponent : public juce::Component,
                                    public juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void exportRequested() = 0;
        virtual void saveRequested() = 0;
        virtual void closeRequested() = 0;
    };

    static constexpr int width = 400, height = 300;

    SavePresetDialogueComponent();
    ~SavePresetDialogueComponent() override;

    /** Ignores null and listeners already present; listeners are told last-added first. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** The name as typed (the placeholder "Name" while nothing is). */
    juce::String getPresetName() const { return nameEditor.getText(); }
    const juce::File& getChosenFile() const noexcept { return chosenFile; }

    juce::TextEditor& getNameEditor() noexcept { return nameEditor; }
    juce::Button& getBrowseButton() noexcept { return browseButton; }
    juce::Button& getCancelButton() noexcept { return cancelButton; }
    juce::Button& getSaveButton() noexcept { return saveButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

    void buttonClicked (juce::Button* button) override;

private:
    juce::ListenerList<Listener> listeners; // told last-added first
    juce::File chosenFile;
    BrowseButton browseButton;
    CancelButton cancelButton;
    LargeSaveButton saveButton;
    TextEditorWithPlaceholder nameEditor { "Name Editor", "Name" };
    juce::Image backgroundImage;
    PresetFileChooser chooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePresetDialogueComponent)
};
