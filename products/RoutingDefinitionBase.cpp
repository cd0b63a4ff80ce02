/*
 * Answers lookups from tables fixed at construction: talkback codes by row, sources by comparing
 * type and index. A miss gives -1 or a shared static object, so the returned references stay
 * valid.
 */
#include "products/RoutingDefinitionBase.h"

RoutingDefinitionBase::RoutingDefinitionBase (std::vector<RoutingSourceEntry> sourceList, std::vector<int> talkbackCodes)
    : sources (std::move (sourceList)), talkback (std::move (talkbackCodes))
{
}

int RoutingDefinitionBase::getTalkbackCode (int inputRow) const
{
    if (inputRow < 0 || static_cast<size_t> (inputRow) >= talkback.size())
        return -1;

    return talkback[static_cast<size_t> (inputRow)];
}

const RoutingSourceEntry& RoutingDefinitionBase::findSource (const QoroTypes::RoutingSource& source) const
{
    for (const auto& entry : sources)
        if (entry.source == source)
            return entry;

    return getInvalidEntry();
}

const RoutingSourceEntry& RoutingDefinitionBase::getInvalidEntry()
{
    // Index 0 makes this source differ from a default RoutingSource, {-1, -1}, although both have
    // type -1.
    static const RoutingSourceEntry invalid { "INVALID", { -1, 0 }, false, false };
    return invalid;
}

const QoroTypes::RoutingSource& RoutingDefinitionBase::lookUp (const std::vector<QoroTypes::RoutingSource>& table, int row)
{
    static const QoroTypes::RoutingSource none;

    // With 3 rows, 0 to 2 are answered, while -1 and 3 give none.
    if (row < 0 || static_cast<size_t> (row) >= table.size())
        return none;

    return table[static_cast<size_t> (row)];
}
