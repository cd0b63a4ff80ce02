#pragma once

#include "products/SettingsSerialiser.h"

class TessmarInterface;

namespace Product
{
/** The KIV 8 "device" element: mixer with artist mix, inputs, mixes and outputs, an empty "system", the preamps and the loop-back source. */
class Kiv8SettingsSerialiser : public SettingsSerialiser
{
public:
    explicit Kiv8SettingsSerialiser (TessmarInterface& deviceToServe) noexcept : device (deviceToServe) {}

    void write (juce::XmlElement& deviceElement) override;

private:
    TessmarInterface& device;
};
} // namespace Product
