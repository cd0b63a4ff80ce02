#pragma once

#include "products/RoutingDefinitionBase.h"

/** Routing of the KIV 16: two routing units, 51 (28 outputs: monitor, line and optical
    outputs) and 52 (24 outputs fed from the playback channels). Outputs 0 to 7 are of
    kind 0, 8 to 11 of kind 1, the rest of kind 2. */
class KivRackRoutingDefinition : public RoutingDefinitionBase
{
public:
    static constexpr std::uint8_t firstRoutingUnit = 51;
    static constexpr std::uint8_t secondRoutingUnit = 52;

    KivRackRoutingDefinition();

    /** On a unit other than 51 or 52 every output answers the last row of unit 51's table. */
    const QoroTypes::RoutingSource& getDefaultSource (int output, std::uint8_t unitId) const override;
    int getRoutingValue (int type, int index, int output, bool mono, std::uint8_t unitId) const override;
    int getOutputKind (int output) const override;

private:
    const std::vector<QoroTypes::RoutingSource> firstUnitDefaults, secondUnitDefaults;
};
