#pragma once

#include "products/SettingsDeserialiser.h"

class TessmarInterface;

namespace Product
{
/** Applies a KIV 8 "device" element: mixer, preamps, loop-back source. */
class Kiv8SettingsDeserialiser : public SettingsDeserialiser
{
public:
    explicit Kiv8SettingsDeserialiser (TessmarInterface& deviceToServe) noexcept : device (deviceToServe) {}

    void read (const juce::XmlElement& deviceElement) override;

private:
    TessmarInterface& device;
};
} // namespace Product
