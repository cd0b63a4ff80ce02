/*
 * Turns a source type and index into the routing value for one output by adding an offset to one
 * of the table's three bases.
 */
#include "products/DesktopRoutingDefinition.h"

DesktopRoutingDefinition::DesktopRoutingDefinition (Table table)
    : RoutingDefinitionBase (std::move (table.sources), std::move (table.talkbackCodes)),
      directBase (table.directBase),
      mixBase (table.mixBase),
      cueBase (table.cueBase),
      defaultSources (std::move (table.defaultSources))
{
}

const QoroTypes::RoutingSource& DesktopRoutingDefinition::getDefaultSource (int output, std::uint8_t) const
{
    return lookUp (defaultSources, output);
}

int DesktopRoutingDefinition::getRoutingValue (int type, int index, int output, bool, std::uint8_t) const
{
    const int p = parityOf (output);

    switch (type)
    {
        case 0: return directBase + index + p;
        // Cue mixes are stereo, so the index counts pairs: with cueBase 10, index 1 and p = 1 the
        // value is 10 + 2 + 1 = 13.
        case 3: return cueBase + 2 * index + p;
        case 4: return -1;
        // Parity is left out, so both sides of an output pair get the same microphone.
        case 5: return directBase + index;
        default: return mixBase + p; // main mix, alternative speakers, none
    }
}

int DesktopRoutingDefinition::getOutputKind (int output) const
{
    return (output == 0 || output == 1) ? 0 : 1;
}
