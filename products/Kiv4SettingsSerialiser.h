#pragma once

#include "products/SettingsSerialiser.h"

class TessmarInterface;

namespace Product
{
/** The KIV 4 "device" element: blend mixer, mixer inputs with their mixes (no mode, mute or outputs), preamps, an empty loop-back. */
class Kiv4SettingsSerialiser : public SettingsSerialiser
{
public:
    explicit Kiv4SettingsSerialiser (TessmarInterface& deviceToServe) noexcept : device (deviceToServe) {}

    void write (juce::XmlElement& deviceElement) override;

private:
    TessmarInterface& device;
};
} // namespace Product
