#pragma once

#include "products/RoutingSource.h"
#include "products/SettingsSerialiser.h"

#include <juce_core/juce_core.h>

class TessmarInterface;

namespace Product
{
/** The KIV 16 "device" element: mixer with gain boost and polarity, outputs and the monitor
    controller, system (optical formats, routing, preferred clock), preamps with instrument
    flags, loop-back source. */
class KivRackSettingsSerialiser : public SettingsSerialiser
{
public:
    explicit KivRackSettingsSerialiser (TessmarInterface& deviceToServe) noexcept : device (deviceToServe) {}

    void write (juce::XmlElement& deviceElement) override;

    /** "direct", "main-speakers", "alt-speakers-1"/"-2", "cuea" to "cued"; any other type
        "main-speakers". */
    static juce::String sourceText (const QoroTypes::RoutingSource& source);

private:
    void writeMonitorController (juce::XmlElement& mixerElement) const;
    void writeSystem (juce::XmlElement& deviceElement) const;

    TessmarInterface& device;
};
} // namespace Product
