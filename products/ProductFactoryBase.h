#pragma once

#include "products/ProductFactory.h"

/** What the three models' factories share until their windows and panels exist: every
    window and panel creator answers null and no menu item is added; the settings
    serialisers and reset defaults are each model's own. */
class ProductFactoryBase : public ProductFactory
{
public:
#if KIV_HAS_STATEFUL_DOCUMENT_WINDOW
    std::unique_ptr<StatefulDocumentWindow> createWindow (int windowNumber, const WindowDescriptor& descriptor,
                                                          juce::MenuBarModel* menuModel, int look,
                                                          std::function<void()> onClose) override;
#endif
#if KIV_HAS_MASTER_SECTION
    std::unique_ptr<MasterSectionComponent> createMasterSection (WindowContent& content) override;
#endif
#if KIV_HAS_MIX_MASTER
    std::unique_ptr<MixMasterBaseComponent> createMixMaster (MixerOutputChannelModel& left, MixerOutputChannelModel& right,
                                                             MonitorControllerModel* monitorController) override;
#endif
    std::unique_ptr<juce::Component> createMonitorControls (WindowContent& content) override;
#if KIV_HAS_CHANNEL_STRIP
    std::unique_ptr<ModernChannelStripComponent> createChannelStrip (int mixIndex, bool inputControls,
                                                                     InputChannelModel& channel,
                                                                     InputChannelModel* partner) override;
    std::unique_ptr<ModernChannelStripComponent> createTalkbackStrip (int mixIndex, bool inputControls,
                                                                      InputChannelModel& channel) override;
#endif
    std::unique_ptr<WindowContentComponent> createWindowContent (int windowNumber) override;
    std::unique_ptr<juce::Component> createClassicMonoStrip (InputChannelModel& channel) override;
    std::unique_ptr<juce::Component> createClassicTalkbackStrip (InputChannelModel& channel) override;
    std::unique_ptr<juce::Component> createClassicStereoStrip (InputChannelModel& channel, InputChannelModel& partner) override;
    std::unique_ptr<juce::Component> createClassicMasterSection() override;
    std::unique_ptr<juce::Component> createClassicSystemSection() override;
    void addMenuItems (juce::ApplicationCommandManager& commandManager, juce::PopupMenu& menu) override;

protected:
    using ProductFactory::ProductFactory;
};
