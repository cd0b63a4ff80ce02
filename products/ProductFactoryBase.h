#pragma once

#include "products/ProductFactory.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

/** What the three models' factories share: the channel and talkback strips in the model's
    style; every other creator answers null and no menu item is added unless the model's
    factory builds something; the settings serialisers and reset defaults are each model's own. */
class ProductFactoryBase : public ProductFactory
{
public:
    std::unique_ptr<StatefulDocumentWindow> createWindow (int windowNumber, const WindowDescriptor& descriptor,
                                                          juce::MenuBarModel* menuModel, int look,
                                                          std::function<void()> onClose) override;
    std::unique_ptr<MasterSectionComponent> createMasterSection (WindowContent& content) override;
    std::unique_ptr<MixMasterBaseComponent> createMixMaster (MixerOutputChannelModel& left, MixerOutputChannelModel& right,
                                                             MonitorControllerModel* monitorController) override;
    std::unique_ptr<juce::Component> createMonitorControls (WindowContent& content) override;

    /** The model's master section, asking sectionFactory for its mix-master strips. */
    std::unique_ptr<MasterSectionComponent> makeMasterSection (WindowContent& content, ProductFactory& sectionFactory);
    std::unique_ptr<ModernChannelStripComponent> createChannelStrip (int mixIndex, bool inputControls,
                                                                     InputChannelModel& channel,
                                                                     InputChannelModel* partner) override;
    std::unique_ptr<ModernChannelStripComponent> createTalkbackStrip (int mixIndex, bool inputControls,
                                                                      InputChannelModel& channel) override;
    std::unique_ptr<WindowContentComponent> createWindowContent (int windowNumber) override;
    std::unique_ptr<juce::Component> createClassicMonoStrip (InputChannelModel& channel) override;
    std::unique_ptr<juce::Component> createClassicTalkbackStrip (InputChannelModel& channel) override;
    std::unique_ptr<juce::Component> createClassicStereoStrip (InputChannelModel& channel, InputChannelModel& partner) override;
    std::unique_ptr<juce::Component> createClassicMasterSection() override;
    std::unique_ptr<juce::Component> createClassicSystemSection() override;
    void addMenuItems (juce::ApplicationCommandManager& commandManager, juce::PopupMenu& menu) override;

protected:
    /** How a model's mixer-window parts are built. */
    struct ModelStyle
    {
        bool soloMute = true;           // solo and mute buttons
        bool optionalControls = false;  // gain-boost and polarity buttons
        bool preamps = true;            // a preamp strip for each channel with an input-control unit
        int instrumentInputs = 0;       // inputs with an instrument input, from the first
        bool talkbackPreamp = false;    // a preamp strip on the talkback strip of an analogue input
        bool colourIndicator = true;    // the master section's colour indicator
        bool monitorSection = false;    // a monitor section at the master section's foot
        bool kivMixMaster = false;      // the eight-channel model's mix-master strips
        bool monitorControls = false;   // the rack model's monitor controls beside the master section
    };

    ProductFactoryBase (TessmarInterface& deviceToServe, ModelStyle style) : ProductFactory (deviceToServe), style (style) {}
    explicit ProductFactoryBase (TessmarInterface& deviceToServe) : ProductFactory (deviceToServe) {}

    /** The mixer window of the factory's device. */
    std::unique_ptr<StatefulDocumentWindow> makeConsoleWindow (int windowNumber, const WindowDescriptor& descriptor,
                                                               juce::MenuBarModel* menuModel, int look,
                                                               std::function<void()> onClose);

    /** A window around this factory's content for the window number. */
    std::unique_ptr<StatefulDocumentWindow> makeFixedSizeWindow (int windowNumber, const WindowDescriptor& descriptor,
                                                                 juce::MenuBarModel* menuModel, std::function<void()> onClose);

    /** Adds an enabled submenu of command items, headed by a section header unless it is empty. */
    static void addCommandSubmenu (juce::ApplicationCommandManager& commandManager, juce::PopupMenu& menu,
                                   const juce::String& name, const juce::String& header,
                                   std::initializer_list<juce::CommandID> commands);

private:
    const ModelStyle style;
};
