/*
 * Wraps the real product factory of one of three models and counts what is asked of it. The
 * constructor builds that factory once, on the same device, and the strip and mix-master methods
 * raise their counter before they forward to it. createMasterSection passes this object along as
 * the factory to build with, so requests the section makes of its factory come back here. The
 * settings and defaults methods are not forwarded and return null.
 */
#include "tests/ui/panels/TestStripFactory.h"

#include "models/MixerModel.h"
#include "models/TessmarInterface.h"
#include "products/Defaults.h"
#include "products/Kiv4Factory.h"
#include "products/Kiv8Factory.h"
#include "products/KivRackFactory.h"
#include "products/SettingsDeserialiser.h"
#include "products/SettingsSerialiser.h"
#include "ui/panels/MasterSectionComponent.h"
#include "ui/panels/MixMasterBaseComponent.h"
#include "ui/widgets/ModernChannelStripComponent.h"

namespace panelstests
{
namespace
{
std::unique_ptr<ProductFactoryBase> realFactory (TessmarInterface& device, TestStripFactory::Model model)
{
    switch (model)
    {
        case TestStripFactory::kiv4: return std::make_unique<Kiv4Factory> (device);
        case TestStripFactory::kiv8: return std::make_unique<Kiv8Factory> (device);
        case TestStripFactory::kiv16: return std::make_unique<KivRackFactory> (device);
    }
    // Reached only by a value outside the enumerators. The create methods call the result
    // unchecked, so the model has to be one of the three.
    return {};
}
} // namespace

TestStripFactory::TestStripFactory (TessmarInterface& device, Model modelToMake)
    : ProductFactoryBase (device), model (modelToMake), real (realFactory (device, modelToMake))
{
}

TestStripFactory::~TestStripFactory() = default;

std::unique_ptr<ModernChannelStripComponent> TestStripFactory::createChannelStrip (int mixIndex, bool inputControls,
                                                                                   InputChannelModel& channel,
                                                                                   InputChannelModel* partner)
{
    // Counts requests, not live strips: a null result counts too, and destroying a strip does not
    // lower the number.
    ++stripsMade;
    return real->createChannelStrip (mixIndex, inputControls, channel, partner);
}

std::unique_ptr<ModernChannelStripComponent> TestStripFactory::createTalkbackStrip (int mixIndex, bool inputControls,
                                                                                    InputChannelModel& channel)
{
    ++stripsMade;
    return real->createTalkbackStrip (mixIndex, inputControls, channel);
}

std::unique_ptr<MasterSectionComponent> TestStripFactory::createMasterSection (WindowContent& content)
{
    // Calls on *this dispatch virtually, so a subclass override applies as well, such as
    // WindowTestFactory's createMixMaster with its buildMixMasters switch.
    return real->makeMasterSection (content, *this);
}

std::unique_ptr<MixMasterBaseComponent> TestStripFactory::createMixMaster (MixerOutputChannelModel& left, MixerOutputChannelModel& right,
                                                                           MonitorControllerModel* monitorController)
{
    ++mixMastersMade;
    return real->createMixMaster (left, right, monitorController);
}

std::unique_ptr<juce::Component> TestStripFactory::createMonitorControls (WindowContent& content)
{
    return real->createMonitorControls (content);
}

std::unique_ptr<Product::SettingsSerialiser> TestStripFactory::createSettingsSerialiser() { return {}; }
std::unique_ptr<Product::SettingsDeserialiser> TestStripFactory::createSettingsDeserialiser() { return {}; }
std::unique_ptr<Product::Defaults> TestStripFactory::createDefaults() { return {}; }
} // namespace panelstests
