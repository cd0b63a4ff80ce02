#pragma once

namespace juce
{
class XmlElement;
}

namespace Product
{
/** Applies a "device" element to a device object's models, whose setters write every value
    to the interface. Made by a product factory for one use. */
class SettingsDeserialiser
{
public:
    virtual ~SettingsDeserialiser() = default;

    /** Never stops at a bad value: what is missing takes its default, what is out of range
        is skipped. */
    virtual void read (const juce::XmlElement& device) = 0;

    virtual void release() {}
};
} // namespace Product
