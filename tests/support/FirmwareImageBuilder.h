#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport
{
/** Builds firmware image files for tests, laid out independently of the parser:
    the magic, the header (table right after it, T = 16), the segment table, then the
    segments' data one after another. With headerInFirstSegment, segment 0 starts at
    byte 0, so its bytes carry the header (the simulated interface reads its new release
    number from there). */
class FirmwareImageBuilder
{
public:
    FirmwareImageBuilder (uint16_t vendorId, uint16_t productId, std::vector<uint32_t> segmentSizes)
        : vendor (vendorId), product (productId), sizes (std::move (segmentSizes))
    {
    }

    uint8_t version[3] { 4, 2, 0 };
    uint32_t stride = 8;
    bool headerInFirstSegment = true;

    std::vector<uint8_t> build() const
    {
        const size_t tableEnd = 32 + (sizes.empty() ? 0 : (sizes.size() - 1) * stride + 8);
        std::vector<uint8_t> file (tableEnd);
        std::memcpy (file.data(), "TESSMAR_FIRMWARE", 16);
        putU32 (file, 16, 16);
        putU16 (file, 20, vendor);
        putU16 (file, 22, product);
        std::memcpy (file.data() + 24, version, 3);
        file[27] = (uint8_t) sizes.size();
        putU32 (file, 28, stride);

        for (size_t i = 0; i < sizes.size(); ++i)
        {
            auto offset = (uint32_t) file.size();
            auto size = sizes[i];
            for (uint32_t b = 0; b < sizes[i]; ++b)
                file.push_back ((uint8_t) (i * 61 + b * 7 + 1));

            if (i == 0 && headerInFirstSegment)
            {
                size += offset;
                offset = 0;
            }

            putU32 (file, 32 + i * stride, offset);
            putU32 (file, 36 + i * stride, size);
        }

        return file;
    }

    /** The bytes segment i should send. */
    std::vector<uint8_t> segmentBytes (size_t i) const
    {
        const auto file = build();
        const auto offset = getU32 (file, 32 + i * stride);
        return { file.begin() + offset, file.begin() + offset + getU32 (file, 36 + i * stride) };
    }

    static void putU16 (std::vector<uint8_t>& bytes, size_t at, uint16_t value)
    {
        bytes.at (at) = (uint8_t) value;
        bytes.at (at + 1) = (uint8_t) (value >> 8);
    }

    static void putU32 (std::vector<uint8_t>& bytes, size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes.at (at + (size_t) i) = (uint8_t) (value >> (8 * i));
    }

    static uint32_t getU32 (const std::vector<uint8_t>& bytes, size_t at)
    {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= (uint32_t) bytes.at (at + (size_t) i) << (8 * i);
        return value;
    }

private:
    uint16_t vendor, product;
    std::vector<uint32_t> sizes;
};
} // namespace testsupport
