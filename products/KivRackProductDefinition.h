/*
 * Declares the shared description of the rack model, reached through instance() because the
 * constructor is private.
 */
#pragma once

#include "products/ProductDefinitionBase.h"

/** The sixteen-channel rack model, "KIV 16". */
class KivRackProductDefinition : public ProductDefinitionBase
{
public:
    static const KivRackProductDefinition& instance();

    std::unique_ptr<ProductFactory> createFactory (TessmarInterface& device) const override;

private:
    KivRackProductDefinition();
};
