#pragma once

#include "products/RoutingSource.h"
#include "products/RoutingSourceEntry.h"

#include <cstdint>
#include <vector>

/** What a model's routing matrix can select and the byte written for each choice. */
class ProductRoutingDefinition
{
public:
    virtual ~ProductRoutingDefinition() = default;

    /** The source a routing output starts with on the given routing unit (51 or 52);
        {-1, -1} for an output the unit does not have. */
    virtual const QoroTypes::RoutingSource& getDefaultSource (int output, std::uint8_t unitId) const = 0;

    /** The byte to write to the routing matrix for one output of a pair; mono is true when
        the pair's outputs take separate sources. -1 means nothing can be routed. */
    virtual int getRoutingValue (int type, int index, int output, bool mono, std::uint8_t unitId) const = 0;

    /** The monitor controller's code for a talkback input (a layout row); -1 outside the table. */
    virtual int getTalkbackCode (int inputRow) const = 0;

    /** The kind of a routing output: 0, 1 or 2. */
    virtual int getOutputKind (int output) const = 0;

    virtual const std::vector<RoutingSourceEntry>& getSources() const = 0;

    /** The first entry of getSources with the source's type and index, else the "INVALID" entry. */
    virtual const RoutingSourceEntry& findSource (const QoroTypes::RoutingSource& source) const = 0;
};
