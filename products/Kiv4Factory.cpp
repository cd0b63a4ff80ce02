#include "products/Kiv4Factory.h"

#include "products/Kiv4Defaults.h"
#include "products/Kiv4SettingsDeserialiser.h"
#include "products/Kiv4SettingsSerialiser.h"

std::unique_ptr<Product::SettingsSerialiser> Kiv4Factory::createSettingsSerialiser()
{
    return std::make_unique<Product::Kiv4SettingsSerialiser> (getDevice());
}

std::unique_ptr<Product::SettingsDeserialiser> Kiv4Factory::createSettingsDeserialiser()
{
    return std::make_unique<Product::Kiv4SettingsDeserialiser> (getDevice());
}

std::unique_ptr<Product::Defaults> Kiv4Factory::createDefaults()
{
    return std::make_unique<Product::Kiv4Defaults> (getDevice());
}
