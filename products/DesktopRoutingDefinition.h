#pragma once

#include "products/RoutingDefinitionBase.h"

/** Routing of the desktop models: one routing unit whose bytes are counted from three
    bases (direct channels, the main mix, the cue mixes). Outputs 0 and 1 are of kind 0,
    every other output of kind 1. */
class DesktopRoutingDefinition : public RoutingDefinitionBase
{
public:
    struct Table
    {
        int directBase = 0; // first playback channel; microphone inputs count from here too
        int mixBase = 0;    // left side of the main mix
        int cueBase = 0;    // left side of cue mix 0
        std::vector<QoroTypes::RoutingSource> defaultSources; // by routing output
        std::vector<int> talkbackCodes;                       // by layout row
        std::vector<RoutingSourceEntry> sources;
    };

    const QoroTypes::RoutingSource& getDefaultSource (int output, std::uint8_t unitId) const override;
    int getRoutingValue (int type, int index, int output, bool mono, std::uint8_t unitId) const override;
    int getOutputKind (int output) const override;

protected:
    explicit DesktopRoutingDefinition (Table table);

private:
    const int directBase, mixBase, cueBase;
    const std::vector<QoroTypes::RoutingSource> defaultSources;
};
