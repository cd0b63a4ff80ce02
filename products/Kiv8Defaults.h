#pragma once

#include "products/Defaults.h"

class TessmarInterface;

namespace Product
{
/** The KIV 8 factory-fresh state: artist mix off, the playback and loop-back pairs linked, "PC 1"/"PC 2" in the main mix at 0 dB, outputs 3 and 4 silent, loop-back from "PC 1+2". */
class Kiv8Defaults : public Defaults
{
public:
    explicit Kiv8Defaults (TessmarInterface& deviceToServe) noexcept : device (deviceToServe) {}

    void apply() override;

private:
    TessmarInterface& device;
};
} // namespace Product
