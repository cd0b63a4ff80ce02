/*
 * Turns a fixed-length field of UTF-16 units into a juce::String by gathering UTF-32 characters
 * and building the string from them at the end. A null pointer, a length of zero or a leading zero
 * unit gives an empty string.
 */
#include "device/Utf16Text.h"

#include <vector>

namespace UacLib
{
juce::String Utf16Text::decode (const uint16_t* units, size_t maxUnits)
{
    constexpr juce::juce_wchar replacement = 0xFFFD;
    std::vector<juce::juce_wchar> text;

    for (size_t i = 0; units != nullptr && i < maxUnits && units[i] != 0; ++i)
    {
        const juce::juce_wchar unit = units[i];

        if (unit >= 0xD800 && unit <= 0xDBFF)
        {
            // A high surrogate in the field's last unit has no successor to read, so 0 stands in
            // and it becomes U+FFFD.
            const juce::juce_wchar next = i + 1 < maxUnits ? units[i + 1] : 0;
            if (next >= 0xDC00 && next <= 0xDFFF)
            {
                // For example 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                text.push_back (0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                ++i;
            }
            else
            {
                text.push_back (replacement);
            }
        }
        else
        {
            text.push_back (unit >= 0xDC00 && unit <= 0xDFFF ? replacement : unit);
        }
    }

    text.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (text.data()));
}
} // namespace UacLib
