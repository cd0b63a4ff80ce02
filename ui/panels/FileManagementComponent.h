#pragma once

#include "app/presets/PresetStore.h"
#include "ui/panels/LoadPresetComponent.h"
#include "ui/panels/PresetManagmentInterface.h"
#include "ui/panels/SavePresetComponent.h"
#include "ui/panels/WindowContentComponent.h"
#include "ui/widgets/OverlayComponent.h"

#include <functional>
#include <memory>

class TessmarInterface;
class Serializable;

/** Hosts the preset pages of the modern content in an overlay laid over a component of its
    owner: the load page and the save page, one at a time, below a band for the overlay's back
    button. Every file operation goes through a PresetStore; failures are told, never shown as
    success. When it is the whole content of its window (the compact model's preset-manager
    window), closing the pages closes that window too. */
class FileManagementComponent : public WindowContentComponent,
                                public LoadPresetComponent::Listener,
                                public SavePresetComponent::Listener,
                                public PresetManagmentInterface
{
public:
    enum PageKind
    {
        noPage = 0,
        loadPage = 1,
        savePage = 2
    };

    static constexpr juce::uint32 overlayColour = 0xe9000000;
    static constexpr int topBand = 50;

    static const juce::String& loadOpeningText();
    static const juce::String& saveOpeningText();
    static const juce::String& loadClosingText();
    static const juce::String& saveClosingText();

    /** covered may be null; the completion callback hears the name of each preset loaded by
        name or saved. */
    FileManagementComponent (TessmarInterface& device, Serializable* content, juce::Component* covered,
                             std::function<void (const juce::String&)> onCompleted = {});
    ~FileManagementComponent() override;

    // PresetManagmentInterface
    void showLoadPresetPage() override;
    void showSavePresetPage() override;

    /** Takes the pages away (and the window, when this is its content). */
    void closePages();

    // LoadPresetComponent::Listener
    void presetFileChosen (const juce::File& file) override;
    void presetChosen (const juce::String& name) override;

    // SavePresetComponent::Listener
    void exportFileChosen (const juce::File& file) override;
    void presetNameEntered (const juce::String& name) override;

    int getPageKind() const noexcept { return pageKind; }
    const juce::String& getLastPresetName() const noexcept { return lastPresetName; }
    LoadPresetComponent* getLoadPage() const noexcept { return loadPresetPage.get(); }
    SavePresetComponent* getSavePage() const noexcept { return savePresetPage.get(); }
    OverlayComponent& getOverlay() noexcept { return overlay; }
    PresetStore& getStore() noexcept { return store; }
    juce::Rectangle<int> getPageArea() const noexcept { return pageArea; }

    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;

private:
    void overlayVisibilityChanged (bool shown);
    juce::Component* getOpenPage() const;
    /** Shows the message; false when this component went while it was up. */
    bool tell (const juce::String& title, const juce::String& message);
    void notWritten();

    TessmarInterface& device;
    const ProductDefinition& product;
    PresetStore store;
    juce::Component::SafePointer<juce::Component> covered;
    OverlayComponent overlay;
    int pageKind = noPage;
    std::unique_ptr<LoadPresetComponent> loadPresetPage;
    std::unique_ptr<SavePresetComponent> savePresetPage;
    juce::Rectangle<int> pageArea;
    juce::String lastPresetName;
    std::function<void (const juce::String&)> onCompleted;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FileManagementComponent)
};
