#pragma once

namespace juce
{
class XmlElement;
}

/** A window content whose state is kept in the "gui" element of the state file and of
    presets. */
class Serializable
{
public:
    virtual ~Serializable() = default;

    /** Writes the content's attributes into the given element. */
    virtual void saveState (juce::XmlElement& state) = 0;

    /** Reads them back and applies them. */
    virtual void restoreState (const juce::XmlElement& state) = 0;
};
