/*
 * Answers from the table alone, with a range check on the key and a search of the exclusion list,
 * where an empty list allows every function.
 */
#include "products/FunctionKeysDefinitionBase.h"

#include <algorithm>

int FunctionKeysDefinitionBase::getDefaultFunction (int key) const
{
    return (key >= 0 && key < table.numKeys) ? table.defaultFunction : -1;
}

bool FunctionKeysDefinitionBase::isFunctionAvailable (int function) const
{
    const auto& unavailable = table.unavailableFunctions;
    return std::find (unavailable.begin(), unavailable.end(), function) == unavailable.end();
}
