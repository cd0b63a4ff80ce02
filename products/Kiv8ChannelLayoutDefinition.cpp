/*
 * Passes the channel table to the base class, inputs before outputs, each row with a single name
 * and the name of its pair.
 */
#include "products/Kiv8ChannelLayoutDefinition.h"

// Both rows of a pair carry the same pair name, so rename them together. The third number restarts
// when the second changes: "PC 1" is 0 again and "LOOP-BACK 1" is 4.
Kiv8ChannelLayoutDefinition::Kiv8ChannelLayoutDefinition()
    : ChannelLayoutDefinitionBase ({
        { 0, 0, 0, "MIC 1", "MIC 1+2", true, true },
        { 0, 0, 1, "MIC 2", "MIC 1+2", true, true },
        { 0, 0, 2, "MIC 3", "MIC 3+4", true, true },
        { 0, 0, 3, "MIC 4", "MIC 3+4", true, true },
        { 0, 2, 0, "PC 1", "PC 1+2", true, false },
        { 0, 2, 1, "PC 2", "PC 1+2", true, false },
        { 0, 2, 2, "PC 3", "PC 3+4", true, false },
        { 0, 2, 3, "PC 4", "PC 3+4", true, false },
        { 0, 2, 4, "LOOP-BACK 1", "LOOP-BACK 1+2", true, false },
        { 0, 2, 5, "LOOP-BACK 2", "LOOP-BACK 1+2", true, false },
        { 1, 4, 0, "OUTPUT 1", "OUTPUTS 1+2", true, false },
        { 1, 4, 1, "OUTPUT 2", "OUTPUTS 1+2", true, false },
        { 1, 6, 0, "OUTPUT 3", "OUTPUTS 3+4", false, false },
        { 1, 6, 1, "OUTPUT 4", "OUTPUTS 3+4", false, false } })
{
}
