#pragma once

#include "products/Defaults.h"

class TessmarInterface;

namespace Product
{
/** The KIV 16 factory-fresh state: everything silent but "PC 1"/"PC 2" in the main mix, the monitor controller cleared, outputs at 0 dB, loop-back direct, every optical port ADAT, internal clock. */
class KivRackDefaults : public Defaults
{
public:
    explicit KivRackDefaults (TessmarInterface& deviceToServe) noexcept : device (deviceToServe) {}

    void apply() override;

private:
    TessmarInterface& device;
};
} // namespace Product
