#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

/** The parsed header of a firmware image file. All fields are little-endian:

    | bytes                | field                                                     |
    | 0-15                 | magic "TESSMAR_FIRMWARE", no terminator                   |
    | 16-19                | table offset T, counted from byte 16                      |
    | 20-21, 22-23         | vendor id and product id the image is for                 |
    | 24-26                | three version bytes                                       |
    | 27                   | segment count N                                           |
    | 28-31                | entry stride S                                            |
    | 16 + T + i * S       | entry i: segment offset (from byte 0), then segment size  |

    This is the one parser of the format; every check is made in 64-bit arithmetic. */
class FirmwareImageHeader
{
public:
    static constexpr size_t magicSize = 16;
    static constexpr size_t size = 32;          // the magic and the fixed header fields
    static constexpr size_t entrySize = 8;      // a table entry: offset and size
    static constexpr size_t versionOffset = 24;

    /** True when the data begins with the magic. */
    static bool hasMagic (const void* data, size_t dataSize) noexcept;

    /** Parses a whole file that begins with the magic. Returns false, leaving header
        untouched, for a file shorter than the header, a stride under 8, a count of 0,
        a table that overlaps the header or runs past the end of the file, and a segment
        that is empty or runs past the end of the file. */
    static bool parse (const void* data, size_t dataSize, FirmwareImageHeader& header);

    uint32_t tableOffset = 0;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint8_t version[3] {};
    uint8_t segmentCount = 0;
    uint32_t stride = 0;
    std::vector<uint32_t> segmentOffsets;   // in table order
    std::vector<uint32_t> segmentSizes;
};
