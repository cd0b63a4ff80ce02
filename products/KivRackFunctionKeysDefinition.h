#pragma once

#include "products/FunctionKeysDefinitionBase.h"

/** The KIV 16 has one function key, "mono" by default, which may take every function but "cut". */
class KivRackFunctionKeysDefinition : public FunctionKeysDefinitionBase
{
public:
    static constexpr int monoFunction = 0;
    static constexpr int cutFunction = 4;

    KivRackFunctionKeysDefinition() : FunctionKeysDefinitionBase ({ false, 1, monoFunction, { cutFunction } }) {}
};
