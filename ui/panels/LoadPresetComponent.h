#pragma once

#include "ui/panels/ModernPresetListModel.h"
#include "ui/panels/PresetFileChooser.h"
#include "ui/panels/PresetPageBase.h"
#include "ui/widgets/IlluminatedButton.h"

#include <functional>

/** The load page: the product's presets in a list (load, rename and delete in place), a
    button that loads the selected one and one that loads a file chosen in the system's
    dialogue. */
class LoadPresetComponent : public PresetPageBase, public ModifierKeyButton::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void presetFileChosen (const juce::File& file) = 0;
        virtual void presetChosen (const juce::String& name) = 0;
    };

    static constexpr int rowHeight = 36, listWidth = 400;

    explicit LoadPresetComponent (const ProductDefinition& product);
    ~LoadPresetComponent() override;

    void addListener (Listener* listener);
    void removeListener (Listener* listener);
    void setDoneCallback (std::function<void()> callback) { done = std::move (callback); }

    /** Tells the listeners (last registered first), then calls the done callback. */
    void presetNamedChosen (const juce::String& name);

    juce::ListBox& getList() noexcept { return list; }
    ModernPresetListModel& getListModel() noexcept { return listModel; }
    IlluminatedButton& getLoadButton() noexcept { return loadButton; }
    IlluminatedButton& getFileButton() noexcept { return fileButton; }

    void modifierKeyButtonClicked (ModifierKeyButton* button, const juce::ModifierKeys& modifiers) override;
    void resized() override;

private:
    void fileChosen (const juce::File& file);
    /** Calls each listener, last first; false when this page went meanwhile. */
    bool tellListeners (const std::function<void (Listener&)>& call);

    juce::ListBox list;
    ModernPresetListModel listModel;
    IlluminatedButton loadButton, fileButton;
    PresetFileChooser chooser;
    juce::Array<Listener*> listeners;
    std::function<void()> done;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LoadPresetComponent)
};
