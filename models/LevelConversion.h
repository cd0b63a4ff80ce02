#pragma once

#include <cstddef>
#include <cstdint>

namespace LevelConversion
{
/** A 16-bit level word in decibels: 20 x log10 (word / 65535), no lower than -128. */
double gainToDecibels (uint16_t word) noexcept;

/** gainToDecibels clamped to the meters' range, [-128, +1] dB. */
double levelToDecibels (uint16_t word) noexcept;

/** Word i of a block of little-endian 16-bit words; bytes past the end count as 0. */
uint16_t levelWordAt (const void* block, size_t size, int i) noexcept;
} // namespace LevelConversion
