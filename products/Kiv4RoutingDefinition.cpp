/*
 * Supplies the bases 4, 8 and 10 and the source lists; type 5 with index 1 ("MIC 2") then gives 4
 * + 1 = 5 on every output.
 */
#include "products/Kiv4RoutingDefinition.h"

Kiv4RoutingDefinition::Kiv4RoutingDefinition()
    : DesktopRoutingDefinition ({
        4, 8, 10,
        { { 1, 0 }, { 1, 1 }, { 0, 2 }, { 0, 3 } },
        { 0, 1, 4, 5, 6, 7 },
        { { "MIC 1", { 5, 0 }, true, true },
          { "MIC 2", { 5, 1 }, true, true },
          { "DAW 1", { 0, 0 }, true, true },
          { "DAW 2", { 0, 1 }, true, true },
          { "LOOP-BACK", { 0, 2 }, true, true },
          { "LOOP-BACK", { 0, 3 }, true, true } } })
{
}
