/*
 * Decodes level words from a meter block and converts them to decibels.
 */
#include "models/LevelConversion.h"

#include <algorithm>
#include <cmath>

namespace LevelConversion
{
namespace
{
constexpr double silence = -128.0, highest = 1.0, fullScale = 65535.0;
} // namespace

double gainToDecibels (uint16_t word) noexcept
{
    // The logarithm of 0 is minus infinity. Word 1 gives about -96.3 dB, so only 0 yields -128.
    if (word == 0)
        return silence;

    return std::max (silence, 20.0 * std::log10 (word / fullScale));
}

double levelToDecibels (uint16_t word) noexcept
{
    return std::clamp (gainToDecibels (word), silence, highest);
}

uint16_t levelWordAt (const void* block, size_t size, int i) noexcept
{
    if (block == nullptr || i < 0)
        return 0;

    const auto* bytes = static_cast<const uint8_t*> (block);
    const auto at = [&] (size_t n) { return n < size ? bytes[n] : (uint8_t) 0; };
    const auto low = (size_t) i * 2;
    // Low byte first: bytes 0x34, 0x12 give 0x1234.
    return (uint16_t) (at (low) | (at (low + 1) << 8));
}
} // namespace LevelConversion
