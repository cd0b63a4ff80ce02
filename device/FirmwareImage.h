#pragma once

#include "device/FirmwareImageHeader.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace UacLib
{
/** A firmware image file in memory: its bytes and, when it begins with the magic, its
    parsed header. A file without the magic is a raw image: one segment, the whole file.
    Loading checks everything, so the segments of a loaded image always lie inside it. */
class FirmwareImage
{
public:
    /** Files larger than this are refused without being read. */
    static constexpr juce::int64 maxFileSize = 64 * 1024 * 1024;

    struct Segment
    {
        const uint8_t* data = nullptr;
        uint32_t size = 0;
    };

    /** 10 when the file does not exist as a file; 11 when it is empty, too large,
        cannot be read completely, lacks the magic while requireMagic is set, or has a
        header that does not check out; otherwise 0. A refused file leaves the image empty. */
    int loadFromFile (const juce::File& file, bool requireMagic);

    /** The same checks on bytes already in memory: 11 or 0. */
    int loadFromMemory (juce::MemoryBlock bytes, bool requireMagic);

    void clear();
    bool isEmpty() const noexcept { return bytes.isEmpty(); }

    /** The parsed header; null for a raw image or an empty one. */
    const FirmwareImageHeader* getHeader() const noexcept { return header ? &*header : nullptr; }

    /** True when the header names this vendor and product id (16-bit), or there is no header. */
    bool isFor (int vendorId, int productId) const noexcept;

    int getNumSegments() const noexcept;
    Segment getSegment (int index) const noexcept;

    /** The sum of all segment sizes. */
    juce::uint64 getTotalSize() const noexcept;

    const juce::MemoryBlock& getBytes() const noexcept { return bytes; }

private:
    juce::MemoryBlock bytes;
    std::optional<FirmwareImageHeader> header;
};
} // namespace UacLib
