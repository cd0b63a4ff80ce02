/*
 * Converts between attribute values and their text, with every reader taking the default to use
 * when the attribute is missing.
 */
#include "products/SettingsXml.h"

#include "platform/NumberText.h"

#include <cmath>

namespace Product
{
juce::String SettingsXml::decimal (double value)
{
    // Fixed notation, never an exponent: -6 becomes "-6.00" and 0.5 becomes "0.50".
    return juce::String (value, 2, false);
}

void SettingsXml::setFlag (juce::XmlElement& e, const juce::Identifier& name, bool value)
{
    e.setAttribute (name, value ? 1 : 0);
}

void SettingsXml::setDecimal (juce::XmlElement& e, const juce::Identifier& name, double value)
{
    e.setAttribute (name, decimal (value));
}

int SettingsXml::readInt (const juce::XmlElement& e, const juce::Identifier& name, int defaultValue)
{
    return platform::NumberText::intAttribute (e, name, defaultValue);
}

bool SettingsXml::readFlag (const juce::XmlElement& e, const juce::Identifier& name, bool defaultValue)
{
    return e.getBoolAttribute (name, defaultValue);
}

double SettingsXml::readDouble (const juce::XmlElement& e, const juce::Identifier& name, double defaultValue)
{
    // Absence is settled first, because getStringAttribute returns an empty text for a missing
    // attribute, just as for one that is present but empty.
    if (! e.hasAttribute (name.toString()))
        return defaultValue;

    const auto value = platform::NumberText::toDouble (e.getStringAttribute (name));
    return value.has_value() && std::isfinite (*value) ? *value : defaultValue;
}
} // namespace Product
