#pragma once

#include "products/ProductFactoryBase.h"

/** The KIV 8's factory: its device settings and reset defaults. */
class Kiv8Factory : public ProductFactoryBase
{
public:
    explicit Kiv8Factory (TessmarInterface& deviceToServe) : ProductFactoryBase (deviceToServe) {}

    std::unique_ptr<Product::SettingsSerialiser> createSettingsSerialiser() override;
    std::unique_ptr<Product::SettingsDeserialiser> createSettingsDeserialiser() override;
    std::unique_ptr<Product::Defaults> createDefaults() override;
};
