#pragma once

#include "products/ProductFactoryBase.h"

/** The KIV 16's factory: its device settings and reset defaults. */
class KivRackFactory : public ProductFactoryBase
{
public:
    explicit KivRackFactory (TessmarInterface& deviceToServe) : ProductFactoryBase (deviceToServe) {}

    std::unique_ptr<Product::SettingsSerialiser> createSettingsSerialiser() override;
    std::unique_ptr<Product::SettingsDeserialiser> createSettingsDeserialiser() override;
    std::unique_ptr<Product::Defaults> createDefaults() override;
};
