#include "products/ProductFactoryBase.h"

#include "ui/panels/ConsoleWindow.h"
#include "ui/panels/FixedSizeWindow.h"
#include "ui/panels/MasterSectionComponent.h"
#include "ui/panels/MixMasterBaseComponent.h"
#include "ui/panels/WindowContentComponent.h"
#include "ui/widgets/ModernChannelStripComponent.h"

std::unique_ptr<StatefulDocumentWindow> ProductFactoryBase::makeConsoleWindow (int windowNumber, const WindowDescriptor& descriptor,
                                                                               juce::MenuBarModel* menuModel, int look,
                                                                               std::function<void()> onClose)
{
    return std::make_unique<ConsoleWindow> (getDevice(), *this, menuModel, look, windowNumber, descriptor, std::move (onClose));
}

std::unique_ptr<StatefulDocumentWindow> ProductFactoryBase::makeFixedSizeWindow (int windowNumber, const WindowDescriptor& descriptor,
                                                                                 juce::MenuBarModel* menuModel,
                                                                                 std::function<void()> onClose)
{
    return std::make_unique<FixedSizeWindow> (*this, menuModel, windowNumber, descriptor, std::move (onClose));
}

std::unique_ptr<StatefulDocumentWindow> ProductFactoryBase::createWindow (int, const WindowDescriptor&, juce::MenuBarModel*,
                                                                          int, std::function<void()>)
{
    return {};
}

std::unique_ptr<MasterSectionComponent> ProductFactoryBase::createMasterSection (WindowContent&) { return {}; }

std::unique_ptr<MixMasterBaseComponent> ProductFactoryBase::createMixMaster (MixerOutputChannelModel&, MixerOutputChannelModel&,
                                                                             MonitorControllerModel*)
{
    return {};
}

std::unique_ptr<ModernChannelStripComponent> ProductFactoryBase::createChannelStrip (int, bool, InputChannelModel&, InputChannelModel*)
{
    return {};
}

std::unique_ptr<ModernChannelStripComponent> ProductFactoryBase::createTalkbackStrip (int, bool, InputChannelModel&)
{
    return {};
}

std::unique_ptr<juce::Component> ProductFactoryBase::createMonitorControls (WindowContent&) { return {}; }
std::unique_ptr<WindowContentComponent> ProductFactoryBase::createWindowContent (int) { return {}; }
std::unique_ptr<juce::Component> ProductFactoryBase::createClassicMonoStrip (InputChannelModel&) { return {}; }
std::unique_ptr<juce::Component> ProductFactoryBase::createClassicTalkbackStrip (InputChannelModel&) { return {}; }
std::unique_ptr<juce::Component> ProductFactoryBase::createClassicStereoStrip (InputChannelModel&, InputChannelModel&) { return {}; }
std::unique_ptr<juce::Component> ProductFactoryBase::createClassicMasterSection() { return {}; }
std::unique_ptr<juce::Component> ProductFactoryBase::createClassicSystemSection() { return {}; }

void ProductFactoryBase::addMenuItems (juce::ApplicationCommandManager&, juce::PopupMenu&) {}
