#include "products/Kiv4ChannelLayoutDefinition.h"

// This model's pair names join the two numbers with a vertical bar.
Kiv4ChannelLayoutDefinition::Kiv4ChannelLayoutDefinition()
    : ChannelLayoutDefinitionBase ({
        { 0, 0, 0, "MIC 1", "MIC 1|2", true, false },
        { 0, 0, 1, "MIC 2", "MIC 1|2", true, false },
        { 0, 2, 0, "MAIN OUT 1", "MAIN OUTPUT 1|2", true, false },
        { 0, 2, 1, "MAIN OUT 2", "MAIN OUTPUT 1|2", true, false },
        { 0, 2, 2, "LOOP-BACK 1", "LOOP-BACK 1|2", true, false },
        { 0, 2, 3, "LOOP-BACK 2", "LOOP-BACK 1|2", true, false },
        { 1, 7, 0, "LOOP-BACK L", "LOOP-BACK MIX", false, false },
        { 1, 7, 1, "LOOP-BACK R", "LOOP-BACK MIX", false, false } })
{
}
