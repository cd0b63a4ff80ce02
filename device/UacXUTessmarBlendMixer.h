#pragma once

#include "device/UacXUBase.h"

namespace UacLib
{
/** The compact model's blend mixer (unit 56): blend and monitor pan as ints; its levels are
    the unit's memory at offset 0, one 16-bit word per input channel. */
class UacXUTessmarBlendMixer : public UacXUBase
{
public:
    static constexpr int extensionCode = 0;
    static constexpr int blendControl = 0, monitorPanControl = 1;
    static constexpr int levelsMemoryOffset = 0;

    int getExtensionCode() const override { return extensionCode; }

    int getBlend (const UacExtensionUnit* unit, int& value) const;
    int setBlend (const UacExtensionUnit* unit, int value) const;
    int getMonitorPan (const UacExtensionUnit* unit, int& value) const;
    int setMonitorPan (const UacExtensionUnit* unit, int value) const;

    /** Reads the levels of the first channels inputs (2 bytes each, little-endian). */
    int getLevels (const UacExtensionUnit* unit, uint16_t* levels, int channels) const;
};
} // namespace UacLib
