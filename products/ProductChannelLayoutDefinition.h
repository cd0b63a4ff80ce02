#pragma once

#include "products/ChannelLayoutEntry.h"

#include <vector>

/** Which mixer inputs and outputs a model has, with their names, pairs and capabilities. */
class ProductChannelLayoutDefinition
{
public:
    virtual ~ProductChannelLayoutDefinition() = default;

    /** The row's entry; throws std::out_of_range for a row outside the table. */
    virtual const ChannelLayoutEntry& getEntry (int row) const = 0;

    /** The whole layout in row order. */
    virtual const std::vector<ChannelLayoutEntry>& getEntries() const = 0;
};
