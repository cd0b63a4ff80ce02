#pragma once

#include "products/ProductFactoryBase.h"

namespace panelstests
{
/** The strip creators of the three models' factories, for the strip and container tests
    until the real factories build them: solo and mute on KIV 8 and KIV 16, the optional row
    on KIV 16, preamp strips with 0 (KIV 8) or 2 (KIV 16) instrument inputs and none on
    KIV 4; the master section (with its colour indicator on KIV 8 and KIV 4, and on KIV 8 a
    monitor section around the logo panel at its foot), the mix-master strips and the KIV 16's
    monitor section. Everything else answers null. */
class TestStripFactory : public ProductFactoryBase
{
public:
    enum Model
    {
        kiv4,
        kiv8,
        kiv16
    };

    TestStripFactory (TessmarInterface& device, Model model) : ProductFactoryBase (device), model (model) {}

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
};
} // namespace panelstests
