#pragma once

#include "models/MonitorControllerModel.h"
#include "models/SystemModel.h"
#include "modules/utility/FlexBoxAnimated.h"
#include "ui/panels/InputsViewport.h"
#include "ui/panels/WindowContent.h"
#include "ui/panels/WindowContentListenerList.h"
#include "ui/widgets/ViewPortFadeOverlay.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>

class ConsoleWindow;
class FileManagementComponent;
class GenericDialogueWindow;
class InputChannelModel;
class MasterSectionComponent;
class MixerModel;
class ModernChannelStripContainer;
class ProductFactory;
class TessmarInterface;

/** The mixer window's content for the modern and product looks: a scrolling row of input
    strip containers, the product's master section and, on the rack model, its monitor
    controls. It chooses which channel groups have strips, keeps the window's width limits in
    step with them, shows the clock-error notices, offers "Show Mic Pre Controls" and stores
    its group visibility. The preset pages open over it and leave it as it was. */
class ModernWindowContent : public juce::Component,
                            public WindowContent,
                            public SystemModel::Listener,
                            public MonitorControllerModel::Listener,
                            public juce::ApplicationCommandTarget
{
public:
    using TitleCallback = std::function<void (const juce::String&)>;

    static constexpr int defaultHeight = 653;
    static constexpr int nominalStripWidth = 100;
    static constexpr int initialMaximumWidth = 1800;
    static constexpr int monitorControlsMaxHeight = 640;
    static constexpr int fadeWidth = 25;

    ModernWindowContent (TessmarInterface& device, ProductFactory& factory, ConsoleWindow& window, TitleCallback onTitle);
    ~ModernWindowContent() override;

    // WindowContent
    void showLoadPresetPage() override;
    void showSavePresetPage() override;
    void saveState (juce::XmlElement& state) override;
    void restoreState (const juce::XmlElement& state) override;
    void showTalkbackChannels() override;
    int getMinimumWidth() override { return minimumWidth; }
    int getMaximumWidth() override { return maximumWidth; }
    int getContentHeight() override { return getHeight(); }
    bool setGroupVisible (int group, bool visible) override;
    bool isGroupVisible (int group) override;
    void addListener (WindowContentListener* listener) override { listeners.add (listener); }
    void removeListener (WindowContentListener* listener) override { listeners.remove (listener); }

    /** Called by the master section when another mix is picked; every container follows. */
    void setActiveMix (int mixIndex);
    int getActiveMix() const noexcept { return activeMix; }

    /** Fits the window's width limits to the strips; unless the user chose the width, the
        window takes the widest width that fits its display. Returns whether the window was
        resized by the limits. */
    bool updateWindowLimits();

    /** The containers' widths plus the master section and the monitor controls. */
    int getNaturalWidth() const;

    /** The containers keyed by (group, index within the group), left to right. */
    using StripKey = std::pair<int, int>;
    const std::map<StripKey, std::unique_ptr<ModernChannelStripContainer>>& getStrips() const noexcept { return strips; }

    InputsViewport& getViewport() noexcept { return viewport; }
    MasterSectionComponent& getMasterSection() const noexcept { return *masterSection; }
    juce::Component* getMonitorControls() const noexcept { return monitorControls.get(); }
    ViewPortFadeOverlay& getFadeOverlay() noexcept { return fadeOverlay; }
    /** The host of the load and save pages, hidden while no page is open. */
    FileManagementComponent& getPresetPages() const noexcept { return *presetPages; }
    utility::FlexBoxAnimated& getFlexBox() noexcept { return flexBox; }
    bool isSetUp() const noexcept { return setUp; }
    bool isFirstPaintPending() const noexcept { return firstPaintPending; }
    int getListenerCount() const noexcept { return listeners.size(); }

    /** The clock-error notices: "Error // Clock Source Invalid" and "Error // Mismatched
        Sample Rates". */
    GenericDialogueWindow* getClockSourceBox() const noexcept { return clockSourceBox.get(); }
    GenericDialogueWindow* getSampleRateBox() const noexcept { return sampleRateBox.get(); }

    // SystemModel::Listener
    void systemChanged (int kind) override;
    void systemIndexedChanged (int kind, int port) override;
    // MonitorControllerModel::Listener
    void monitorControllerChanged (int parameter, const juce::var& value) override;

    // juce::ApplicationCommandTarget
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& info) override;
    bool perform (const juce::ApplicationCommandTarget::InvocationInfo& info) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void populateGroup (int group, bool show, bool announceChange);
    std::unique_ptr<ModernChannelStripContainer> makeContainer (InputChannelModel& first, InputChannelModel* partner);
    void addStrip (int group, int index, std::unique_ptr<ModernChannelStripContainer> container);
    void layoutStrips();
    int totalWidth();
    void rebuildDigitalStrips();
    void announceGroup (int group, bool visible);
    void showClockError (int port);
    void dismissClockErrors();

    /** Calls f with each input channel of the group, its partner when it is linkable (null
        otherwise) and its index within the group. */
    void forEachInGroup (int group, const std::function<void (InputChannelModel&, InputChannelModel*, int)>& f) const;

    TessmarInterface& device;
    ProductFactory& factory;
    ConsoleWindow& window;
    TitleCallback onTitle;
    MixerModel* mixer = nullptr;
    SystemModel* system = nullptr;
    MonitorControllerModel* monitor = nullptr;

    // Told last: the children below may unregister from it while they go.
    WindowContentListenerList listeners;

    std::map<int, bool> groups { { 0, false }, { 1, false }, { 2, false }, { 4, false }, { 5, false } };
    int activeMix = 0;
    bool setUp = false, firstPaintPending = true;
    int masterWidth = 0, monitorWidth = 0, minimumWidth = 0, maximumWidth = initialMaximumWidth;
    int mismatchWidth = 0, scrollBarThickness = 0;

    utility::FlexBoxAnimated flexBox;
    juce::Component inner, stripHolder;
    InputsViewport viewport;
    ViewPortFadeOverlay fadeOverlay;
    std::unique_ptr<MasterSectionComponent> masterSection;
    std::unique_ptr<juce::Component> monitorControls;
    std::map<StripKey, std::unique_ptr<ModernChannelStripContainer>> strips;
    std::unique_ptr<GenericDialogueWindow> clockSourceBox, sampleRateBox;
    // Covers the inner component, so it goes before it.
    std::unique_ptr<FileManagementComponent> presetPages;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModernWindowContent)
};
