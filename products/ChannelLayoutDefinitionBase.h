#pragma once

#include "products/ProductChannelLayoutDefinition.h"

/** A channel layout held as a table of rows. */
class ChannelLayoutDefinitionBase : public ProductChannelLayoutDefinition
{
public:
    const ChannelLayoutEntry& getEntry (int row) const override;
    const std::vector<ChannelLayoutEntry>& getEntries() const override { return entries; }

protected:
    explicit ChannelLayoutDefinitionBase (std::vector<ChannelLayoutEntry> rows);

private:
    std::vector<ChannelLayoutEntry> entries;
};
