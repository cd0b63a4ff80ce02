#pragma once

#include "products/SettingsDeserialiser.h"

#include <juce_core/juce_core.h>

class TessmarInterface;

namespace Product
{
/** Applies a KIV 16 "device" element; the monitor controller's cut, dim, active output and
    headphone cut are not restored. Texts compare case-sensitively. */
class KivRackSettingsDeserialiser : public SettingsDeserialiser
{
public:
    explicit KivRackSettingsDeserialiser (TessmarInterface& deviceToServe) noexcept : device (deviceToServe) {}

    void read (const juce::XmlElement& deviceElement) override;

private:
    void readMonitorController (const juce::XmlElement& monitorElement) const;
    void readSystem (const juce::XmlElement& systemElement) const;

    TessmarInterface& device;
};
} // namespace Product
