/*
 * Describes the model through one shared object, which also makes the factory for a device.
 */
#pragma once

#include "products/ProductDefinitionBase.h"

/** The four-channel compact model, "KIV 4". */
class Kiv4ProductDefinition : public ProductDefinitionBase
{
public:
    static const Kiv4ProductDefinition& instance();

    std::unique_ptr<ProductFactory> createFactory (TessmarInterface& device) const override;

private:
    /* Private, so that other code goes through instance(). */
    Kiv4ProductDefinition();
};
