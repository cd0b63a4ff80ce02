#pragma once

#include "products/FunctionKeysDefinitionBase.h"

/** The KIV 8 has no assignable function key; every function is available. */
class Kiv8FunctionKeysDefinition : public FunctionKeysDefinitionBase
{
public:
    Kiv8FunctionKeysDefinition() : FunctionKeysDefinitionBase ({ false, 0, -1, {} }) {}
};
