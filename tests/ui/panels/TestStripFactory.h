#pragma once

#include "products/ProductFactoryBase.h"

namespace panelstests
{
/** The strip creators of the three models' real factories, counted, for the strip and
    container tests; everything else answers null, so that a test chooses which window parts
    it builds. */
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

    std::unique_ptr<Product::SettingsSerialiser> createSettingsSerialiser() override;
    std::unique_ptr<Product::SettingsDeserialiser> createSettingsDeserialiser() override;
    std::unique_ptr<Product::Defaults> createDefaults() override;

    int instrumentInputs() const noexcept { return model == kiv16 ? 2 : 0; }

    int stripsMade = 0;

private:
    const Model model;
    std::unique_ptr<ProductFactory> real;
};
} // namespace panelstests
