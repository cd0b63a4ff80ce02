#pragma once

#include "products/ProductRoutingDefinition.h"

/** The table-driven part of every routing definition: the source list, its lookup, and the
    talkback codes indexed by layout row. Out-of-table lookups answer none. */
class RoutingDefinitionBase : public ProductRoutingDefinition
{
public:
    int getTalkbackCode (int inputRow) const override;
    const std::vector<RoutingSourceEntry>& getSources() const override { return sources; }
    const RoutingSourceEntry& findSource (const QoroTypes::RoutingSource& source) const override;

    /** The entry findSource answers for a source that is not in the list. */
    static const RoutingSourceEntry& getInvalidEntry();

protected:
    RoutingDefinitionBase (std::vector<RoutingSourceEntry> sourceList, std::vector<int> talkbackCodes);

    /** Row of a default-source table, or {-1, -1} outside it. */
    static const QoroTypes::RoutingSource& lookUp (const std::vector<QoroTypes::RoutingSource>& table, int row);

    /** The output number modulo 2, with the sign of the output. */
    static int parityOf (int output) noexcept { return output % 2; }

private:
    std::vector<RoutingSourceEntry> sources;
    std::vector<int> talkback;
};
