#pragma once

#include "products/Defaults.h"

class TessmarInterface;

namespace Product
{
/** The KIV 4 factory-fresh state: blend centred, the playback pairs linked, the loop-back playback pair in the main mix at 0 dB. */
class Kiv4Defaults : public Defaults
{
public:
    explicit Kiv4Defaults (TessmarInterface& deviceToServe) noexcept : device (deviceToServe) {}

    void apply() override;

private:
    TessmarInterface& device;
};
} // namespace Product
