#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>

namespace UacLib
{
/** The one decoder of the driver's UTF-16 texts (device properties, clock names, string
    descriptors): fields of a fixed number of units that the driver may fill to the end
    without a terminating zero. */
class Utf16Text
{
public:
    /** The text of the first maxUnits units, up to the first zero. Surrogate pairs become
        one character; a surrogate without its partner becomes U+FFFD. Never reads past
        maxUnits. */
    static juce::String decode (const uint16_t* units, size_t maxUnits);

    template <size_t N>
    static juce::String decode (const uint16_t (&field)[N])
    {
        return decode (field, N);
    }
};
} // namespace UacLib
