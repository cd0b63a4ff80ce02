// Feeds arbitrary files to the firmware image parser, with and without the magic
// requirement, and reads every byte of every segment a loaded image offers.

#include "device/FirmwareImage.h"
#include "device/FirmwareImageHeader.h"
#include "device/UacStatus.h"

#include <cstddef>
#include <cstdint>

namespace
{
void check (bool condition)
{
    if (! condition)
        __builtin_trap();
}

void readSegments (const UacLib::FirmwareImage& image)
{
    const auto* begin = static_cast<const uint8_t*> (image.getBytes().getData());
    const auto* end = begin + image.getBytes().getSize();
    juce::uint64 total = 0;
    unsigned sum = 0;

    for (int i = 0; i < image.getNumSegments(); ++i)
    {
        const auto segment = image.getSegment (i);
        check (segment.size > 0 && segment.data >= begin && segment.data + segment.size <= end);
        for (uint32_t b = 0; b < segment.size; ++b)
            sum += segment.data[b];
        total += segment.size;
    }

    check (total == image.getTotalSize());
    check (image.getNumSegments() > 0);
    (void) sum;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The parser on the fuzzer's own buffer, so any read past its end is caught.
    FirmwareImageHeader header;
    if (FirmwareImageHeader::parse (data, size, header))
        check (header.segmentCount > 0 && header.segmentSizes.size() == header.segmentCount);

    for (bool requireMagic : { false, true })
    {
        UacLib::FirmwareImage image;
        const auto status = image.loadFromMemory (juce::MemoryBlock (data, size), requireMagic);
        check (status == UacLib::statusSuccess || status == UacLib::statusFileUnreadable);
        check (image.isEmpty() == (status != UacLib::statusSuccess));

        if (status == UacLib::statusSuccess)
        {
            check (image.getHeader() != nullptr || ! requireMagic);
            readSegments (image);
        }
    }

    return 0;
}
