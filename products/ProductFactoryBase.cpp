#include "products/ProductFactoryBase.h"

#include "ui/panels/WindowContentComponent.h"

#if KIV_HAS_STATEFUL_DOCUMENT_WINDOW
std::unique_ptr<StatefulDocumentWindow> ProductFactoryBase::createWindow (int, const WindowDescriptor&, juce::MenuBarModel*,
                                                                          int, std::function<void()>)
{
    return {};
}
#endif

#if KIV_HAS_MASTER_SECTION
std::unique_ptr<MasterSectionComponent> ProductFactoryBase::createMasterSection (WindowContent&) { return {}; }
#endif

#if KIV_HAS_MIX_MASTER
std::unique_ptr<MixMasterBaseComponent> ProductFactoryBase::createMixMaster (MixerOutputChannelModel&, MixerOutputChannelModel&,
                                                                             MonitorControllerModel*)
{
    return {};
}
#endif

#if KIV_HAS_CHANNEL_STRIP
std::unique_ptr<ModernChannelStripComponent> ProductFactoryBase::createChannelStrip (int, bool, InputChannelModel&, InputChannelModel*)
{
    return {};
}

std::unique_ptr<ModernChannelStripComponent> ProductFactoryBase::createTalkbackStrip (int, bool, InputChannelModel&)
{
    return {};
}
#endif

std::unique_ptr<juce::Component> ProductFactoryBase::createMonitorControls (WindowContent&) { return {}; }
std::unique_ptr<WindowContentComponent> ProductFactoryBase::createWindowContent (int) { return {}; }
std::unique_ptr<juce::Component> ProductFactoryBase::createClassicMonoStrip (InputChannelModel&) { return {}; }
std::unique_ptr<juce::Component> ProductFactoryBase::createClassicTalkbackStrip (InputChannelModel&) { return {}; }
std::unique_ptr<juce::Component> ProductFactoryBase::createClassicStereoStrip (InputChannelModel&, InputChannelModel&) { return {}; }
std::unique_ptr<juce::Component> ProductFactoryBase::createClassicMasterSection() { return {}; }
std::unique_ptr<juce::Component> ProductFactoryBase::createClassicSystemSection() { return {}; }

void ProductFactoryBase::addMenuItems (juce::ApplicationCommandManager&, juce::PopupMenu&) {}
