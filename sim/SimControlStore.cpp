/*
 * Keeps the bytes last written to each control address in a map, where a write replaces the whole
 * value and a read pads with zeros.
 */
#include "sim/SimControlStore.h"

#include <algorithm>
#include <cstring>

namespace kivsim
{
// One byte per field keeps keys distinct: entity 10, request 1, selector 2, channel 3 give
// 0x0A010203.
uint32_t SimControlStore::keyOf (Address a) noexcept
{
    return (uint32_t) a.entity << 24 | (uint32_t) a.request << 16 | (uint32_t) a.selector << 8 | a.channel;
}

void SimControlStore::read (Address a, uint8_t* dest, uint32_t length) const
{
    if (length == 0)
        return;

    // Clearing first makes unwritten addresses, and bytes past a shorter stored value, read as
    // zero.
    std::memset (dest, 0, length);

    if (auto it = values.find (keyOf (a)); it != values.end())
        std::memcpy (dest, it->second.data(), std::min<size_t> (length, it->second.size()));
}

void SimControlStore::write (Address a, const uint8_t* source, uint32_t length)
{
    values[keyOf (a)].assign (source, source + length);
}

void SimControlStore::writeU32 (Address a, uint32_t value)
{
    const uint8_t bytes[] = { (uint8_t) value, (uint8_t) (value >> 8), (uint8_t) (value >> 16), (uint8_t) (value >> 24) };
    write (a, bytes, sizeof (bytes));
}

uint32_t SimControlStore::readU32 (Address a) const
{
    uint8_t b[4];
    read (a, b, sizeof (b));
    return (uint32_t) b[0] | (uint32_t) b[1] << 8 | (uint32_t) b[2] << 16 | (uint32_t) b[3] << 24;
}
} // namespace kivsim
