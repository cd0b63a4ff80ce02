/*
 * Walks the text once, decoding each sequence to its code point and stopping at the first byte
 * that breaks a rule; empty text passes.
 */
#include "platform/StrictUtf8.h"

#include <cstdint>
#include <string_view>

namespace platform
{
bool StrictUtf8::isValid (const char* text, size_t size)
{
    const std::string_view in (text, size);
    for (size_t i = 0; i < in.size();)
    {
        const auto b = (unsigned char) in[i];
        if (b == 0)
            return false;
        if (b < 0x80)
        {
            ++i;
            continue;
        }

        int extra;
        uint32_t code, minimum;
        if ((b & 0xe0) == 0xc0)      { extra = 1; code = b & 0x1fu; minimum = 0x80; }
        else if ((b & 0xf0) == 0xe0) { extra = 2; code = b & 0x0fu; minimum = 0x800; }
        else if ((b & 0xf8) == 0xf0) { extra = 3; code = b & 0x07u; minimum = 0x10000; }
        else                         return false;

        // With extra = 2 at i = 5 the size must be at least 8, so the continuation reads below
        // stay inside the text.
        if (in.size() - i <= (size_t) extra)
            return false;

        for (int k = 1; k <= extra; ++k)
        {
            const auto c = (unsigned char) in[i + (size_t) k];
            if ((c & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (c & 0x3fu);
        }

        // A value below the minimum means an overlong form: c0 bc decodes to 0x3c, under 0x80.
        if (code < minimum || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
            return false;
        i += (size_t) extra + 1;
    }
    return true;
}
} // namespace platform
