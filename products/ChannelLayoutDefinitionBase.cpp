/*
 * Keeps the rows it is given and looks them up by position, throwing std::out_of_range for a
 * negative row or one past the end.
 */
#include "products/ChannelLayoutDefinitionBase.h"

#include <stdexcept>

ChannelLayoutDefinitionBase::ChannelLayoutDefinitionBase (std::vector<ChannelLayoutEntry> rows)
    : entries (std::move (rows))
{
}

const ChannelLayoutEntry& ChannelLayoutDefinitionBase::getEntry (int row) const
{
    if (row < 0 || static_cast<size_t> (row) >= entries.size())
        throw std::out_of_range ("channel layout row " + std::to_string (row) + " out of range");

    return entries[static_cast<size_t> (row)];
}
