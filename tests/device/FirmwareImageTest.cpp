// Firmware image files: one table of files, each loaded and then downloaded to a
// simulated KIV 16 through the real driver path.

#include "DfuTestFixture.h"

#include "device/UacStatus.h"
#include "tests/support/DebugCapture.h"

#include <filesystem>
#include <functional>

using namespace UacLib;
using dfutest::DfuTestFixture;
using testsupport::FirmwareImageBuilder;

namespace
{
using Bytes = std::vector<uint8_t>;

// Payloads of 300, 200 and 100 bytes follow a 32-byte header and three 8-byte table entries, 656
// bytes in all. The first segment also takes in the header and table, so its size is 56 + 300 =
// 356.
FirmwareImageBuilder kiv16Image()
{
    return FirmwareImageBuilder (KIV_VENDOR_ID, dfutest::kiv16, { 300, 200, 100 });
}

/** A valid three-segment image for the KIV 16 with one change. */
std::function<Bytes()> patched (std::function<void (Bytes&)> change)
{
    // The change is captured by value because the returned function is kept in the static table
    // and called long after this call has ended.
    return [change]
    {
        auto bytes = kiv16Image().build();
        change (bytes);
        return bytes;
    };
}

void putU32 (Bytes& b, size_t at, uint32_t v) { FirmwareImageBuilder::putU32 (b, at, v); }

// Without the magic at its start the file counts as one segment with no ids. The values wrap at a
// byte (i = 20 gives 265, stored as 9) and differ over any 256 neighbours, so shifted data shows.
Bytes rawImage()
{
    Bytes bytes (777);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = (uint8_t) (i * 13 + 5);
    return bytes;
}

// One file, the status of loading it and the status of the download that follows. A file refused
// by the load must fail the download too, while a wrong vendor or product id passes the load and
// is stopped only at the download.
struct FileCase
{
    const char* name;
    std::function<Bytes()> bytes;       // null: no file at all
    bool requireMagic;
    int load;                           // loadFirmwareFile
    int start;                          // startDownload afterwards
    // An empty function stands for nothing sent at all, which the test checks as zero transfers.
    std::function<std::vector<Bytes>()> segments;   // what reaches the interface when start gives 0
    bool hugeFile = false;              // a sparse file one byte over the size limit
};

std::vector<Bytes> kiv16Segments()
{
    const auto image = kiv16Image();
    return { image.segmentBytes (0), image.segmentBytes (1), image.segmentBytes (2) };
}

// The patched rows rely on this layout: table offset at byte 16, counted from byte 16 itself, so
// the stored 16 means byte 32; segment count at byte 27; stride at 28; entries at 32, 40 and 48,
// each an offset and then a size. The wrapping rows look valid in 32-bit sums: 0xFFFFFFF0 + 16
// gives 0, entry 2 x 0x80000000 gives 0, and 0xFFFFFF00 + 0x200 gives 0x100, so the bounds must be
// checked in wider arithmetic.
const FileCase fileCases[] = {
    { "ValidImage", [] { return kiv16Image().build(); }, true, statusSuccess, statusSuccess, kiv16Segments },
    { "AnotherProductId", [] { return FirmwareImageBuilder (KIV_VENDOR_ID, 7, { 300, 200, 100 }).build(); },
      true, statusSuccess, statusFailure, {} },
    { "AnotherVendorId", [] { return FirmwareImageBuilder (KIV_VENDOR_ID ^ 1, dfutest::kiv16, { 300 }).build(); },
      true, statusSuccess, statusFailure, {} },
    { "RawImage", rawImage, false, statusSuccess, statusSuccess, [] { return std::vector<Bytes> { rawImage() }; } },
    { "RawImageWhereTheMagicIsRequired", rawImage, true, statusFileUnreadable, statusFailure, {} },
    { "MissingFile", nullptr, false, statusFileMissing, statusFailure, {} },
    { "EmptyFile", [] { return Bytes(); }, false, statusFileUnreadable, statusFailure, {} },
    { "EmptyFileWhereTheMagicIsRequired", [] { return Bytes(); }, true, statusFileUnreadable, statusFailure, {} },
    { "MagicOnly", patched ([] (Bytes& b) { b.resize (16); }), false, statusFileUnreadable, statusFailure, {} },
    { "HeaderCutShort", patched ([] (Bytes& b) { b.resize (31); }), false, statusFileUnreadable, statusFailure, {} },
    { "TableOverlapsTheHeader", patched ([] (Bytes& b) { putU32 (b, 16, 15); }), false, statusFileUnreadable, statusFailure, {} },
    { "TableAfterTheEnd", patched ([] (Bytes& b) { putU32 (b, 16, (uint32_t) b.size()); }), false, statusFileUnreadable, statusFailure, {} },
    { "TableOffsetWrapsIn32Bits", patched ([] (Bytes& b) { putU32 (b, 16, 0xFFFFFFF0u); }), false, statusFileUnreadable, statusFailure, {} },
    { "TableRunsPastTheEnd", patched ([] (Bytes& b) { b[27] = 255; }), false, statusFileUnreadable, statusFailure, {} },
    { "StrideUnderAnEntry", patched ([] (Bytes& b) { putU32 (b, 28, 4); }), false, statusFileUnreadable, statusFailure, {} },
    { "StrideWrapsIn32Bits", patched ([] (Bytes& b) { putU32 (b, 28, 0x80000000u); }), false, statusFileUnreadable, statusFailure, {} },
    { "SegmentCountZero", patched ([] (Bytes& b) { b[27] = 0; }), false, statusFileUnreadable, statusFailure, {} },
    { "SegmentPastTheEnd", patched ([] (Bytes& b) { putU32 (b, 52, FirmwareImageBuilder::getU32 (b, 52) + 1); }),
      false, statusFileUnreadable, statusFailure, {} },
    { "SegmentOffsetWrapsIn32Bits", patched ([] (Bytes& b) { putU32 (b, 48, 0xFFFFFF00u); putU32 (b, 52, 0x200); }),
      false, statusFileUnreadable, statusFailure, {} },
    { "EmptySegment", patched ([] (Bytes& b) { putU32 (b, 44, 0); }), false, statusFileUnreadable, statusFailure, {} },
    { "FileOverTheSizeLimit", nullptr, false, statusFileUnreadable, statusFailure, {}, true },
};

// GoogleTest finds this overload by argument type and prints the row's name in place of the
// struct's raw bytes.
void PrintTo (const FileCase& c, std::ostream* out)
{
    *out << c.name;
}

class FirmwareFileTest : public DfuTestFixture,
                         public ::testing::WithParamInterface<FileCase>
{
};
} // namespace

TEST_P (FirmwareFileTest, LoadsOrRefusesTheFileThenDownloadsWhatWasLoaded)
{
    const auto& c = GetParam();
    kivsim_dfu_set_speed (0);
    auto* device = plug();
    ASSERT_NE (device, nullptr);

    // For a row without bytes this path is never created, so the load meets a missing file.
    auto file = folder.getChildFile ("image.bin");
    if (c.bytes)
        file = writeFile (c.bytes());
    if (c.hugeFile)
    {
        folder.createDirectory();
        file.create();
        // Resizing sets the length without writing the data. The cast comes before the + 1, so the
        // sum is made in the wide type.
        std::filesystem::resize_file (file.getFullPathName().toStdString(), (uintmax_t) FirmwareImage::maxFileSize + 1);
    }

    // Capturing starts before the load, so the log covers both the load and the download.
    testsupport::DebugCapture log;
    UsbDfu dfu (device);
    EXPECT_EQ (dfu.loadFirmwareFile (file, c.requireMagic), c.load);
    EXPECT_EQ (dfu.getImage().isEmpty(), c.load != statusSuccess);
    EXPECT_EQ (runDownload (dfu), c.start);

    // The message belongs to an image that loaded but is for other ids. A download that fails
    // because nothing was loaded must not print it.
    const bool otherDevice = c.load == statusSuccess && c.start != statusSuccess;
    EXPECT_EQ (log.contains ("ERROR: Firmware file not caompatible with the current device!"), otherDevice);

    const auto sent = transfers();
    const auto expected = c.segments ? c.segments() : std::vector<Bytes>();
    // Stops here on a mismatch, since the loop indexes both lists. For the refused files this is
    // the proof that no segment was sent.
    ASSERT_EQ (sent.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (sent[i].segment, i);
        EXPECT_EQ (sent[i].size, expected[i].size());
        EXPECT_EQ (sent[i].checksum, checksum (expected[i])) << "segment " << i;
        // The flag goes on each segment but the last: three segments carry it, carry it, then 0,
        // and a raw image's single segment has 0.
        EXPECT_EQ (sent[i].flags, i + 1 < expected.size() ? (uint32_t) TDFU_FLAG_MORE_SEGMENTS : 0u);
        EXPECT_EQ (sent[i].state, (uint32_t) TDFU_STATE_FINISHED);
    }
}

INSTANTIATE_TEST_SUITE_P (Files, FirmwareFileTest, ::testing::ValuesIn (fileCases),
                          [] (const auto& row) { return std::string (row.param.name); });

TEST (FirmwareImageHeader, ReadsEveryFieldOfTheHeaderAndTable)
{
    FirmwareImageBuilder builder (0x1234, 0xBEEF, { 10, 20 });
    builder.version[0] = 7;
    builder.version[1] = 8;
    builder.version[2] = 9;
    // Four bytes more than an entry needs, so a parser that steps by the entry size instead of the
    // stride misreads the second entry.
    builder.stride = 12;
    const auto bytes = builder.build();

    FirmwareImageHeader header;
    ASSERT_TRUE (FirmwareImageHeader::parse (bytes.data(), bytes.size(), header));
    EXPECT_EQ (header.tableOffset, 16u);
    EXPECT_EQ (header.vendorId, 0x1234);
    EXPECT_EQ (header.productId, 0xBEEF);
    EXPECT_EQ (header.version[0], 7);
    EXPECT_EQ (header.version[1], 8);
    EXPECT_EQ (header.version[2], 9);
    EXPECT_EQ (header.segmentCount, 2);
    EXPECT_EQ (header.stride, 12u);
    // Header, one full stride, then only the 8 bytes of the last entry, which needs no padding
    // after it: 52.
    const auto tableEnd = 32u + 12u + 8u;
    // Offsets count from the start of the file. Segment 0 covers header, table and its 10 bytes,
    // 62 in all, so segment 1 starts at 62.
    EXPECT_EQ (header.segmentOffsets, (std::vector<uint32_t> { 0, tableEnd + 10 }));
    EXPECT_EQ (header.segmentSizes, (std::vector<uint32_t> { tableEnd + 10, 20 }));
}

TEST (FirmwareImage, IsForComparesSixteenBitIdsAndARawImageIsForAnyDevice)
{
    FirmwareImage image;
    const auto bytes = FirmwareImageBuilder (0x7E55, 10, { 4 }).build();
    ASSERT_EQ (image.loadFromMemory (juce::MemoryBlock (bytes.data(), bytes.size()), true), statusSuccess);
    EXPECT_TRUE (image.isFor (0x7E55, 10));
    // Only the low 16 bits count: 0x17E55 becomes 0x7E55 and 0x1000A becomes 10.
    EXPECT_TRUE (image.isFor (0x17E55, 0x1000A));
    EXPECT_FALSE (image.isFor (0x7E55, 7));

    // Loaded into the same object on purpose: the ids and segments of the earlier image must not
    // survive.
    const Bytes raw { 1, 2, 3 };
    ASSERT_EQ (image.loadFromMemory (juce::MemoryBlock (raw.data(), raw.size()), false), statusSuccess);
    EXPECT_TRUE (image.isFor (1, 2));
    EXPECT_EQ (image.getNumSegments(), 1);
    EXPECT_EQ (image.getTotalSize(), 3u);
}
