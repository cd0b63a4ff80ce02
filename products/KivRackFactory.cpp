#include "products/KivRackFactory.h"

#include "products/KivRackDefaults.h"
#include "products/KivRackSettingsDeserialiser.h"
#include "products/KivRackSettingsSerialiser.h"

std::unique_ptr<Product::SettingsSerialiser> KivRackFactory::createSettingsSerialiser()
{
    return std::make_unique<Product::KivRackSettingsSerialiser> (getDevice());
}

std::unique_ptr<Product::SettingsDeserialiser> KivRackFactory::createSettingsDeserialiser()
{
    return std::make_unique<Product::KivRackSettingsDeserialiser> (getDevice());
}

std::unique_ptr<Product::Defaults> KivRackFactory::createDefaults()
{
    return std::make_unique<Product::KivRackDefaults> (getDevice());
}
