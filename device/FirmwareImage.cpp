/*
 * Loads a firmware file into memory and presents it as a list of segments. Both loaders end in the
 * same memory checks and clear the old image first, so a refusal leaves nothing behind. Segments
 * are pointers into the stored bytes and become invalid at the next load or clear.
 */
#include "device/FirmwareImage.h"

#include "device/UacStatus.h"

namespace UacLib
{
int FirmwareImage::loadFromFile (const juce::File& file, bool requireMagic)
{
    clear();

    if (! file.existsAsFile())
        return statusFileMissing;

    const auto size = file.getSize();
    if (size <= 0 || size > maxFileSize)
        return statusFileUnreadable;

    juce::FileInputStream in (file);
    if (in.failedToOpen())
        return statusFileUnreadable;

    juce::MemoryBlock data;
    // A short read means the file shrank after its size was taken, and leftover data means it
    // grew. Both are refused.
    if (in.readIntoMemoryBlock (data, (ssize_t) size) != (size_t) size || ! in.isExhausted())
        return statusFileUnreadable;

    return loadFromMemory (std::move (data), requireMagic);
}

int FirmwareImage::loadFromMemory (juce::MemoryBlock data, bool requireMagic)
{
    clear();

    if (data.isEmpty() || data.getSize() > (size_t) maxFileSize)
        return statusFileUnreadable;

    // Data with the magic but a bad header is refused rather than treated as a raw image.
    if (FirmwareImageHeader::hasMagic (data.getData(), data.getSize()))
    {
        FirmwareImageHeader parsed;
        if (! FirmwareImageHeader::parse (data.getData(), data.getSize(), parsed))
            return statusFileUnreadable;

        header = std::move (parsed);
    }
    else if (requireMagic)
    {
        return statusFileUnreadable;
    }

    bytes = std::move (data);
    return statusSuccess;
}

void FirmwareImage::clear()
{
    bytes.reset();
    header.reset();
}

bool FirmwareImage::isFor (int vendorId, int productId) const noexcept
{
    // Only the low 16 bits of the arguments count: 0x12345 is compared as 0x2345.
    return ! header || (header->vendorId == (vendorId & 0xFFFF) && header->productId == (productId & 0xFFFF));
}

int FirmwareImage::getNumSegments() const noexcept
{
    if (header)
        return (int) header->segmentSizes.size();

    return bytes.isEmpty() ? 0 : 1;
}

FirmwareImage::Segment FirmwareImage::getSegment (int index) const noexcept
{
    if (index < 0 || index >= getNumSegments())
        return {};

    const auto* data = static_cast<const uint8_t*> (bytes.getData());

    if (header)
        return { data + header->segmentOffsets[(size_t) index], header->segmentSizes[(size_t) index] };

    return { data, (uint32_t) bytes.getSize() };
}

juce::uint64 FirmwareImage::getTotalSize() const noexcept
{
    // Segments may share bytes, so 255 of them at up to 64 MiB each can add up to more than 32
    // bits hold.
    juce::uint64 total = 0;
    for (int i = 0; i < getNumSegments(); ++i)
        total += getSegment (i).size;
    return total;
}
} // namespace UacLib
