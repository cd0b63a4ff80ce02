/*
 * Checks and decodes the firmware header and its segment table from untyped bytes. The fixed
 * fields locate the table, and each entry is then tested against the file size before it is
 * stored.
 */
#include "device/FirmwareImageHeader.h"

#include <cstring>

namespace
{
const char magic[] = "TESSMAR_FIRMWARE";
static_assert (sizeof (magic) - 1 == FirmwareImageHeader::magicSize, "magic length");

uint16_t readU16 (const uint8_t* p) noexcept
{
    // Assembling single bytes works at any alignment and host byte order: 0x34, 0x12 gives 0x1234.
    return (uint16_t) (p[0] | p[1] << 8);
}

uint32_t readU32 (const uint8_t* p) noexcept
{
    return (uint32_t) p[0] | (uint32_t) p[1] << 8 | (uint32_t) p[2] << 16 | (uint32_t) p[3] << 24;
}
} // namespace

bool FirmwareImageHeader::hasMagic (const void* data, size_t dataSize) noexcept
{
    return data != nullptr && dataSize >= magicSize && std::memcmp (data, magic, magicSize) == 0;
}

bool FirmwareImageHeader::parse (const void* data, size_t dataSize, FirmwareImageHeader& header)
{
    if (! hasMagic (data, dataSize) || dataSize < size)
        return false;

    const auto* bytes = static_cast<const uint8_t*> (data);
    const uint64_t fileSize = dataSize;

    // Filled locally and moved out at the end, so a failure leaves the caller's header untouched.
    FirmwareImageHeader h;
    h.tableOffset = readU32 (bytes + 16);
    h.vendorId = readU16 (bytes + 20);
    h.productId = readU16 (bytes + 22);
    std::memcpy (h.version, bytes + versionOffset, sizeof (h.version));
    h.segmentCount = bytes[27];
    h.stride = readU32 (bytes + 28);

    // A count of 0 must be stopped here, because the table end below uses the count minus 1.
    if (h.segmentCount == 0 || h.stride < entrySize)
        return false;

    // The table starts after the header and its last entry ends inside the file.
    const uint64_t tableStart = (uint64_t) magicSize + h.tableOffset;
    // The last entry needs only its 8 bytes, not a full stride. With T = 16, N = 3 and S = 12 the
    // table runs from 32 to 32 + 24 + 8 = 64.
    const uint64_t tableEnd = tableStart + (uint64_t) (h.segmentCount - 1) * h.stride + entrySize;
    if (tableStart < size || tableEnd > fileSize)
        return false;

    for (uint64_t i = 0; i < h.segmentCount; ++i)
    {
        const auto* entry = bytes + tableStart + i * h.stride;
        const auto offset = readU32 (entry);
        const auto length = readU32 (entry + 4);

        if (length == 0 || (uint64_t) offset + length > fileSize)
            return false;

        h.segmentOffsets.push_back (offset);
        h.segmentSizes.push_back (length);
    }

    header = std::move (h);
    return true;
}
