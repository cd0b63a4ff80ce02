#pragma once

#include <juce_core/juce_core.h>

namespace Product
{
/** The value forms of the "device" element: integers and flags as decimal text, decibels and
    pans with exactly two decimals. Numbers are read by platform::NumberText: text with an
    overlong run of digits or exponent counts as missing, and so does a decimal that reads as
    "nan" or "inf" (it would slip past the models' clamps); integers saturate. Other
    non-numeric text reads as 0. */
struct SettingsXml
{
    static juce::String decimal (double value);

    static void setFlag (juce::XmlElement& e, const juce::Identifier& name, bool value);
    static void setDecimal (juce::XmlElement& e, const juce::Identifier& name, double value);

    static int readInt (const juce::XmlElement& e, const juce::Identifier& name, int defaultValue);
    static bool readFlag (const juce::XmlElement& e, const juce::Identifier& name, bool defaultValue);
    static double readDouble (const juce::XmlElement& e, const juce::Identifier& name, double defaultValue);

    /** Calls f for each child of that name, in order. */
    template <typename Function>
    static void forEachChild (const juce::XmlElement& parent, const juce::String& name, Function&& f)
    {
        for (auto* child = parent.getChildByName (name); child != nullptr; child = child->getNextElementWithTagName (name))
            f (*child);
    }
};
} // namespace Product
