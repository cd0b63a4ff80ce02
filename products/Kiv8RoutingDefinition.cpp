/*
 * Hands this model's fixed routing tables to DesktopRoutingDefinition and adds no logic of its
 * own. The two "LOOP-BACK" rows share a name, so { 0, 4 } and { 0, 5 } tell them apart; the same
 * two pairs end the six-entry table.
 */
#include "products/Kiv8RoutingDefinition.h"

Kiv8RoutingDefinition::Kiv8RoutingDefinition()
    : DesktopRoutingDefinition ({
        6, 12, 14,
        { { 1, 0 }, { 1, 1 }, { 1, 0 }, { 1, 1 }, { 0, 4 }, { 0, 5 } },
        { 0, 1, 2, 3, 6, 7, 8, 9 },
        { { "MIC 1", { 5, 0 }, true, true },
          { "MIC 2", { 5, 1 }, true, true },
          { "MIC 3", { 5, 2 }, true, true },
          { "MIC 4", { 5, 3 }, true, true },
          { "DAW 1", { 0, 0 }, true, true },
          { "DAW 2", { 0, 1 }, true, true },
          { "DAW 3", { 0, 2 }, true, true },
          { "DAW 4", { 0, 3 }, true, true },
          { "LOOP-BACK", { 0, 4 }, true, true },
          { "LOOP-BACK", { 0, 5 }, true, true } } })
{
}
