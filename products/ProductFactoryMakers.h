#pragma once

#include <functional>
#include <memory>

class ProductDefinition;
class ProductFactory;
class TessmarInterface;

/** Where the factories' library installs the maker of each product's factory. The product
    definitions know no models or windows; until a maker is installed for a definition its
    createFactory answers null. Message thread only. */
class ProductFactoryMakers
{
public:
    using Maker = std::function<std::unique_ptr<ProductFactory> (TessmarInterface&)>;

    /** Replaces the definition's maker; an empty maker removes it. */
    static void install (const ProductDefinition& definition, Maker maker);

    /** A new factory from the definition's maker; null without one. */
    static std::unique_ptr<ProductFactory> create (const ProductDefinition& definition, TessmarInterface& device);
};
