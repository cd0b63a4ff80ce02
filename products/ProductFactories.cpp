/*
 * Connects each model's definition to code that builds its factory. The definition's address is
 * the key, so instance() has to return the same object here and wherever a factory is later
 * requested.
 */
#include "products/ProductFactories.h"

#include "products/Kiv4Factory.h"
#include "products/Kiv4ProductDefinition.h"
#include "products/Kiv8Factory.h"
#include "products/Kiv8ProductDefinition.h"
#include "products/KivRackFactory.h"
#include "products/KivRackProductDefinition.h"
#include "products/ProductFactoryMakers.h"

namespace
{
template <typename Factory>
ProductFactoryMakers::Maker makerOf()
{
    // Captures nothing, so the maker can be stored indefinitely; the device arrives with each
    // call. The return type converts the new model factory to the base pointer.
    return [] (TessmarInterface& device) -> std::unique_ptr<ProductFactory> { return std::make_unique<Factory> (device); };
}
} // namespace

void ProductFactories::registerAll()
{
    ProductFactoryMakers::install (Kiv8ProductDefinition::instance(), makerOf<Kiv8Factory>());
    ProductFactoryMakers::install (Kiv4ProductDefinition::instance(), makerOf<Kiv4Factory>());
    ProductFactoryMakers::install (KivRackProductDefinition::instance(), makerOf<KivRackFactory>());
}
