#pragma once

#include "products/ProductFactoryBase.h"

namespace panelstests
{
/** The three models' real factories, counted, for the strip, container and section tests:
    strips, mix-master strips and monitor controls come from the model's factory; the master
    section is the model's, built with this factory so that its strips are counted.
    Everything else answers null. */
class TestStripFactory : public ProductFactoryBase
{
public:
    enum Model
    {
        kiv4,
        kiv8,
        kiv16
    };

    TestStripFactory (TessmarInterface& device, Model modelToMake);
    ~TestStripFactory() override;

    std::unique_ptr<ModernChannelStripComponent> createChannelStrip (int mixIndex, bool inputControls, InputChannelModel& channel,
                                                                     InputChannelModel* partner) override;
    std::unique_ptr<ModernChannelStripComponent> createTalkbackStrip (int mixIndex, bool inputControls,
                                                                      InputChannelModel& channel) override;

    std::unique_ptr<MasterSectionComponent> createMasterSection (WindowContent& content) override;
    std::unique_ptr<MixMasterBaseComponent> createMixMaster (MixerOutputChannelModel& left, MixerOutputChannelModel& right,
                                                             MonitorControllerModel* monitorController) override;
    std::unique_ptr<juce::Component> createMonitorControls (WindowContent& content) override;

    std::unique_ptr<Product::SettingsSerialiser> createSettingsSerialiser() override;
    std::unique_ptr<Product::SettingsDeserialiser> createSettingsDeserialiser() override;
    std::unique_ptr<Product::Defaults> createDefaults() override;

    int instrumentInputs() const noexcept { return model == kiv16 ? 2 : 0; }

    int stripsMade = 0;
    int mixMastersMade = 0;

private:
    const Model model;
    std::unique_ptr<ProductFactoryBase> real;
};
} // namespace panelstests
