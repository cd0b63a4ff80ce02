#pragma once

#include "models/MonitorControllerModel.h"
#include "models/SystemModel.h"
#include "modules/utility/FlexBoxAnimated.h"
#include "ui/look/QoroLookAndFeel.h"
#include "ui/panels/ClockErrorNotices.h"
#include "ui/panels/WindowContent.h"
#include "ui/panels/WindowContentListenerList.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>

class ChannelStripContainer;
class ConsoleWindow;
class InputChannelModel;
class MixerModel;
class ProductFactory;
class TessmarInterface;

/** The mixer window's content for the classic look: a scrolling row of classic strip
    containers, the product's classic master section and beside it a classic system section
    that slides open and shut (group 3). It makes its own classic look the default while it
    exists and gives the previous default back when it goes. */
class ClassicWindowContent : public juce::Component,
                             public WindowContent,
                             public SystemModel::Listener,
                             public MonitorControllerModel::Listener,
                             public juce::ApplicationCommandTarget
{
public:
    static constexpr int nominalStripWidth = 100;
    static constexpr int initialMaximumWidth = 1800;
    static constexpr int scrollBarAllowance = 13;
    static constexpr int systemSlideMs = 800;

    ClassicWindowContent (TessmarInterface& device, ProductFactory& factory, ConsoleWindow& window);
    ~ClassicWindowContent() override;

    // WindowContent
    void showLoadPresetPage() override;
    void showSavePresetPage() override;
    void saveState (juce::XmlElement& state) override;
    void restoreState (const juce::XmlElement& state) override;
    void showTalkbackChannels() override;
    int getMinimumWidth() override { return minimumWidth; }
    int getMaximumWidth() override { return maximumWidth; }
    int getContentHeight() override { return stripHeight + scrollBarAllowance; }
    bool setGroupVisible (int group, bool visible) override;
    bool isGroupVisible (int group) override;
    void addListener (WindowContentListener* listener) override { listeners.add (listener); }
    void removeListener (WindowContentListener* listener) override { listeners.remove (listener); }

    /** Fits the window's width limits to the strips and the system section; unless the user
        chose the width, the window takes the widest width that fits its display. Returns
        whether the window was resized by the limits. */
    bool updateWindowLimits();

    /** The containers' widths plus the master section (the system section not counted). */
    int getNaturalWidth() const;

    using StripKey = std::pair<int, int>;
    const std::map<StripKey, std::unique_ptr<ChannelStripContainer>>& getStrips() const noexcept { return strips; }

    QoroLookAndFeel& getClassicLook() noexcept { return look; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::Component& getMasterSection() const noexcept { return *masterSection; }
    juce::Component& getSystemSection() const noexcept { return *systemPanel; }
    utility::FlexBoxAnimated& getFlexBox() noexcept { return flexBox; }
    int getStripHeight() const noexcept { return stripHeight; }
    bool isSetUp() const noexcept { return setUp; }
    bool isFirstPaintPending() const noexcept { return firstPaintPending; }
    int getListenerCount() const noexcept { return listeners.size(); }

    GenericDialogueWindow* getClockSourceBox() const noexcept { return clockNotices->getClockSourceBox(); }
    GenericDialogueWindow* getSampleRateBox() const noexcept { return clockNotices->getSampleRateBox(); }

    // SystemModel::Listener
    void systemChanged (int kind) override;
    void systemIndexedChanged (int kind, int port) override;
    // MonitorControllerModel::Listener
    void monitorControllerChanged (int parameter, const juce::var& value) override;

    // juce::ApplicationCommandTarget
    juce::ApplicationCommandTarget* getNextCommandTarget() override;
    void getAllCommands (juce::Array<juce::CommandID>&) override {}
    void getCommandInfo (juce::CommandID, juce::ApplicationCommandInfo&) override {}
    bool perform (const juce::ApplicationCommandTarget::InvocationInfo&) override { return false; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    /** The section the factory made, or an empty stand-in (with a debugger line) without one. */
    static std::unique_ptr<juce::Component> sectionOrStandIn (std::unique_ptr<juce::Component> section, const char* what);

    /** Runs a classic preset dialog over the content until it closes. */
    template <class Dialogue>
    void runPresetDialogue();

    void populateGroup (int group, bool show);
    void addStrip (int group, int index, std::unique_ptr<ChannelStripContainer> container);
    void layoutStrips();
    int totalWidth();
    void rebuildDigitalStrips();
    void showClockError (int port);

    // Declared first so that it goes last: everything below may still draw with it.
    QoroLookAndFeel look;
    juce::WeakReference<juce::LookAndFeel> previousDefaultLook;

    TessmarInterface& device;
    ProductFactory& factory;
    ConsoleWindow& window;
    MixerModel* mixer = nullptr;
    SystemModel* system = nullptr;
    MonitorControllerModel* monitor = nullptr;

    // Told last: the children below may unregister from it while they go.
    WindowContentListenerList listeners;

    juce::Component stripHolder;
    juce::Viewport viewport { "Input Channels Viewport" };
    std::unique_ptr<juce::Component> masterSection, systemPanel;
    utility::FlexBoxAnimated flexBox;

    std::map<int, bool> groups;
    int stripHeight = 0, masterWidth = 0, systemWidth = 0;
    int minimumWidth = 0, maximumWidth = initialMaximumWidth, mismatchWidth = 0;
    bool setUp = false, firstPaintPending = true;

    std::map<StripKey, std::unique_ptr<ChannelStripContainer>> strips;
    std::unique_ptr<ClockErrorNotices> clockNotices;
    std::function<void()> abandonRunningDialogue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ClassicWindowContent)
};
