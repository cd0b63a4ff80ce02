/*
 * Keeps one table from definition address to factory maker; install edits it and create reads it.
 */
#include "products/ProductFactoryMakers.h"

#include "products/ProductFactory.h"

#include <map>

namespace
{
std::map<const ProductDefinition*, ProductFactoryMakers::Maker>& makers()
{
    // A function-local static is built on first use, so a call made during another file's static
    // initialisation still finds a constructed map.
    static std::map<const ProductDefinition*, ProductFactoryMakers::Maker> all;
    return all;
}
} // namespace

void ProductFactoryMakers::install (const ProductDefinition& definition, Maker maker)
{
    if (maker)
        makers()[&definition] = std::move (maker);
    else
        makers().erase (&definition);
}

std::unique_ptr<ProductFactory> ProductFactoryMakers::create (const ProductDefinition& definition, TessmarInterface& device)
{
    const auto found = makers().find (&definition);
    return found != makers().end() ? found->second (device) : nullptr;
}
