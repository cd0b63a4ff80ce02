#include "products/SettingsXml.h"

#include <cmath>
#include <limits>

namespace Product
{
juce::String SettingsXml::decimal (double value)
{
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

bool SettingsXml::isPresentAndFinite (const juce::XmlElement& e, const juce::Identifier& name)
{
    if (! e.hasAttribute (name.toString()))
        return false;

    return std::isfinite (e.getStringAttribute (name).getDoubleValue());
}

int SettingsXml::readInt (const juce::XmlElement& e, const juce::Identifier& name, int defaultValue)
{
    if (! isPresentAndFinite (e, name))
        return defaultValue;

    // The framework's conversion (leading blanks, a sign, the digits up to the first other
    // character), saturated instead of overflowing.
    auto s = e.getStringAttribute (name).getCharPointer().findEndOfWhitespace();
    const bool negative = *s == '-';
    if (negative)
        ++s;

    juce::int64 value = 0;
    for (auto c = *s; c >= '0' && c <= '9'; c = *++s)
        value = std::min<juce::int64> (value * 10 + (c - '0'), (juce::int64) std::numeric_limits<int>::max() + 1);

    value = negative ? -value : value;
    return (int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value);
}

bool SettingsXml::readFlag (const juce::XmlElement& e, const juce::Identifier& name, bool defaultValue)
{
    return e.getBoolAttribute (name, defaultValue);
}

double SettingsXml::readDouble (const juce::XmlElement& e, const juce::Identifier& name, double defaultValue)
{
    return isPresentAndFinite (e, name) ? e.getDoubleAttribute (name, defaultValue) : defaultValue;
}
} // namespace Product
