#pragma once

#include "ui/panels/PresetFileChooser.h"
#include "ui/panels/PresetPageBase.h"
#include "ui/widgets/IlluminatedButton.h"
#include "ui/widgets/TextEditorWithPlaceholder.h"

/** The save page: a name field, a button that saves under that name and one that exports to
    a file chosen in the system's dialogue. */
class SavePresetComponent : public PresetPageBase, public ModifierKeyButton::Listener, public juce::TextEditor::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void exportFileChosen (const juce::File& file) = 0;
        virtual void presetNameEntered (const juce::String& name) = 0;
    };

    static constexpr const char* placeholder = "ENTER MIX NAME HERE";

    SavePresetComponent (const ProductDefinition& product, const juce::String& initialName);
    ~SavePresetComponent() override;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** The name typed: empty while the field shows its placeholder. */
    juce::String getEnteredName() const;

    /** What the Return key and the SAVE button do. */
    void save();

    TextEditorWithPlaceholder& getNameEditor() noexcept { return nameEditor; }
    IlluminatedButton& getSaveButton() noexcept { return saveButton; }
    IlluminatedButton& getExportButton() noexcept { return exportButton; }

    void modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys& modifiers) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void resized() override;

private:
    void tellListeners (const std::function<void (Listener&)>& call);

    TextEditorWithPlaceholder nameEditor;
    IlluminatedButton saveButton, exportButton;
    PresetFileChooser chooser;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SavePresetComponent)
};
