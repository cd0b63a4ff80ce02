#pragma once

#include "products/ProductFunctionKeysDefinition.h"

#include <vector>

/** Function keys described by a table: every key starts with the same function, and a
    list names the functions the keys may not take. */
class FunctionKeysDefinitionBase : public ProductFunctionKeysDefinition
{
public:
    struct Table
    {
        bool hasOption = false;
        int numKeys = 0;
        int defaultFunction = -1;
        std::vector<int> unavailableFunctions;
    };

    bool hasFunctionKeyOption() const override { return table.hasOption; }
    int getNumKeys() const override { return table.numKeys; }

    /** The table's default for every key the model has; -1 (no function) for any other. */
    int getDefaultFunction (int key) const override;
    bool isFunctionAvailable (int function) const override;

protected:
    explicit FunctionKeysDefinitionBase (Table keys) : table (std::move (keys)) {}

private:
    const Table table;
};
