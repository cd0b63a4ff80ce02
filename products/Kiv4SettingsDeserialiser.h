#pragma once

#include "products/SettingsDeserialiser.h"

class TessmarInterface;

namespace Product
{
/** Applies a KIV 4 "device" element: blend mixer, mixer inputs (the playback pairs always linked), preamps. */
class Kiv4SettingsDeserialiser : public SettingsDeserialiser
{
public:
    explicit Kiv4SettingsDeserialiser (TessmarInterface& deviceToServe) noexcept : device (deviceToServe) {}

    void read (const juce::XmlElement& deviceElement) override;

private:
    TessmarInterface& device;
};
} // namespace Product
