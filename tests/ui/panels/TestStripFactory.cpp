#include "tests/ui/panels/TestStripFactory.h"

#include "models/MixerModel.h"
#include "models/TessmarInterface.h"
#include "products/Defaults.h"
#include "products/SettingsDeserialiser.h"
#include "products/SettingsSerialiser.h"
#include "ui/panels/InputControlComponent.h"
#include "ui/panels/Kiv16MonitorControls.h"
#include "ui/panels/KivMixMasterComponent.h"
#include "ui/panels/MasterSectionComponent.h"
#include "ui/panels/MonitorSectionComponent.h"
#include "ui/panels/kivMonitorControls.h"
#include "ui/panels/MonoChannelComponent.h"
#include "ui/panels/StereoChannelComponent.h"
#include "ui/panels/StereoInputControlComponent.h"
#include "ui/panels/TalkbackChannelComponent.h"

namespace panelstests
{
std::unique_ptr<ModernChannelStripComponent> TestStripFactory::createChannelStrip (int mixIndex, bool inputControls,
                                                                                   InputChannelModel& channel,
                                                                                   InputChannelModel* partner)
{
    ++stripsMade;
    const bool soloMute = model != kiv4;
    std::unique_ptr<MixerChannelStripComponent> strip;
    if (partner != nullptr)
        strip = std::make_unique<StereoChannelComponent> (mixIndex, inputControls, channel, *partner, soloMute);
    else
        strip = std::make_unique<MonoChannelComponent> (mixIndex, inputControls, channel, soloMute);

    if (model == kiv16)
        strip->addOptionalControls();

    if (model != kiv4)
        if (auto* inputControl = channel.getInputControlModel())
        {
            const int n = channel.getInputIndex();
            if (partner != nullptr)
            {
                auto pair = std::make_unique<StereoInputControlComponent> (inputControl, n, instrumentInputs());
                pair->setSize (200, pair->getHeight());
                strip->setInputControlComponent (std::move (pair));
            }
            else
            {
                strip->setInputControlComponent (std::make_unique<InputControlComponent> (inputControl, n, instrumentInputs()));
            }
        }

    return strip;
}

std::unique_ptr<ModernChannelStripComponent> TestStripFactory::createTalkbackStrip (int mixIndex, bool inputControls,
                                                                                    InputChannelModel& channel)
{
    auto* monitor = getDevice().getMonitorControllerModel();
    if (monitor == nullptr)
        return {};

    ++stripsMade;
    auto strip = std::make_unique<TalkbackChannelComponent> (mixIndex, inputControls, channel, *monitor);

    if (model == kiv8)
        if (auto* inputControl = channel.getInputControlModel())
            if (channel.getInputIndex() < inputControl->getNumInputs())
                strip->setInputControlComponent (std::make_unique<InputControlComponent> (inputControl, channel.getInputIndex(), 0));

    return strip;
}

std::unique_ptr<MasterSectionComponent> TestStripFactory::createMasterSection (WindowContent& content)
{
    auto section = std::make_unique<MasterSectionComponent> (content, getDevice(), *this, model != kiv16);
    if (model == kiv8)
    {
        auto* monitor = getDevice().getMonitorControllerModel();
        section->setCustomComponent (std::make_unique<MonitorSectionComponent> (getDevice(), content,
                                                                                std::make_unique<kivMonitorControls> (monitor)));
    }
    return section;
}

std::unique_ptr<MixMasterBaseComponent> TestStripFactory::createMixMaster (MixerOutputChannelModel& left, MixerOutputChannelModel& right,
                                                                           MonitorControllerModel* monitorController)
{
    ++mixMastersMade;
    auto* outputControl = getDevice().getOutputControlModel();
    if (model == kiv8)
        return std::make_unique<KivMixMasterComponent> (left, right, monitorController, outputControl);
    return std::make_unique<MixMasterComponent> (left, right, monitorController, outputControl);
}

std::unique_ptr<juce::Component> TestStripFactory::createMonitorControls (WindowContent& content)
{
    auto* monitor = getDevice().getMonitorControllerModel();
    if (model != kiv16 || monitor == nullptr)
        return {};
    return std::make_unique<MonitorSectionComponent> (getDevice(), content, std::make_unique<Kiv16MonitorControls> (*monitor));
}

std::unique_ptr<Product::SettingsSerialiser> TestStripFactory::createSettingsSerialiser() { return {}; }
std::unique_ptr<Product::SettingsDeserialiser> TestStripFactory::createSettingsDeserialiser() { return {}; }
std::unique_ptr<Product::Defaults> TestStripFactory::createDefaults() { return {}; }
} // namespace panelstests
