#pragma once

namespace juce
{
class XmlElement;
}

namespace Product
{
/** Writes the cached state of a device object's models into a "device" element. Made by a
    product factory for one use. */
class SettingsSerialiser
{
public:
    virtual ~SettingsSerialiser() = default;

    /** Adds the model's children to the given empty "device" element. */
    virtual void write (juce::XmlElement& device) = 0;

    virtual void release() {}
};
} // namespace Product
