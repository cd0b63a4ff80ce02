#pragma once

#include "device/UacXUBase.h"

namespace UacLib
{
/** The routing matrix (units 51 and 52): one source byte per output. */
class UacXUTessmarRoutingMatrix : public UacXUBase
{
public:
    static constexpr int extensionCode = 0;
    static constexpr int routeControl = 6;

    int getExtensionCode() const override { return extensionCode; }

    /** Writes the low 8 bits of value (-1 goes out as 0xFF) as the output's source. */
    int setRoute (const UacExtensionUnit* unit, int output, int value) const;
};
} // namespace UacLib
