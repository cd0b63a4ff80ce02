/*
 * Gives access to this model's description through instance(), as the constructor is private;
 * createFactory() returns a factory the caller owns.
 */
#pragma once

#include "products/ProductDefinitionBase.h"

/** The eight-channel desktop model, "KIV 8". */
class Kiv8ProductDefinition : public ProductDefinitionBase
{
public:
    static const Kiv8ProductDefinition& instance();

    std::unique_ptr<ProductFactory> createFactory (TessmarInterface& device) const override;

private:
    Kiv8ProductDefinition();
};
