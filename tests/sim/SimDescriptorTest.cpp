// The configuration and string descriptors each simulated model serves.

#include "SimDriverFixture.h"

#include <map>
#include <set>

namespace
{
// Reads the low byte first. It checks no bounds, so the caller must know that at + 1 lies inside
// the bytes.
uint16_t le16 (const std::vector<uint8_t>& b, size_t at) { return (uint16_t) (b[at] | b[at + 1] << 8); }

// Where a descriptor lies in the configuration, not a copy of it: other fields are read from the
// bytes at offset plus the field's position. The subtype is 0 when a descriptor has just its two
// mandatory bytes.
struct Descriptor
{
    size_t offset;
    uint8_t length, type, subtype;
};

/** Steps over the configuration by each descriptor's length, failing on a length
    that is too short or runs past the end. */
std::vector<Descriptor> walk (const std::vector<uint8_t>& bytes)
{
    std::vector<Descriptor> result;
    for (size_t at = 0; at < bytes.size();)
    {
        const uint8_t length = bytes[at];
        EXPECT_GE (length, 2) << "at " << at;
        EXPECT_LE (at + length, bytes.size()) << "at " << at;
        // EXPECT does not stop the function, so the loop has to end here: a length of 0 would
        // never advance, and one past the end would lead reads outside the buffer.
        if (length < 2 || at + length > bytes.size())
            break;
        result.push_back ({ at, length, bytes[at + 1], length > 2 ? bytes[at + 2] : (uint8_t) 0 });
        at += length;
    }
    return result;
}

class SimDescriptors : public SimDriverFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P (SimDescriptors, ConfigurationIsWellFormedUsbAudio20)
{
    const auto serial = sim.plug (GetParam());
    auto h = openSerial (serial);
    ASSERT_NE (nullptr, h);

    // Every offset used below refers to this one buffer, so it must stay unchanged during the
    // test.
    const auto bytes = configuration (h);
    ASSERT_GE (bytes.size(), 9u);
    EXPECT_LE (bytes.size(), 1024u) << "a configuration is read into 1024 bytes";
    EXPECT_EQ (9, bytes[0]);
    EXPECT_EQ (2, bytes[1]);
    EXPECT_EQ (bytes.size(), le16 (bytes, 2)) << "wTotalLength";

    const auto descriptors = walk (bytes);
    ASSERT_FALSE (descriptors.empty());

    // Interfaces: count the distinct numbers, find AudioControl and AudioStreaming.
    std::set<uint8_t> interfaces;
    // An index into descriptors, not an interface number; -1 means that none was found.
    int audioControl = -1;
    int streamingAlternates = 0;
    for (size_t i = 0; i < descriptors.size(); ++i)
    {
        const auto& d = descriptors[i];
        if (d.type != 4)
            continue;
        // Must be an ASSERT, since fields up to byte 7 are read next.
        ASSERT_EQ (9, d.length);
        // An interface appears once for each alternate setting, and the set counts its number
        // once.
        interfaces.insert (bytes[d.offset + 2]);
        EXPECT_EQ (1, bytes[d.offset + 5]) << "audio class";
        EXPECT_EQ (0x20, bytes[d.offset + 7]) << "UAC 2.0 protocol";
        if (bytes[d.offset + 6] == 1)
            audioControl = (int) i;
        // Subclass 2 is AudioStreaming. Alternate setting 0 carries no audio in USB Audio, so only
        // the others count.
        if (bytes[d.offset + 6] == 2 && bytes[d.offset + 3] != 0)
            ++streamingAlternates;
    }
    EXPECT_EQ (interfaces.size(), bytes[4]) << "bNumInterfaces";
    ASSERT_GE (audioControl, 0) << "no AudioControl interface";
    EXPECT_GE (streamingAlternates, 2);

    // The interface association covers every interface of the function.
    ASSERT_EQ (11, descriptors[1].type);
    // The association descriptor comes directly after the configuration descriptor, and its byte 3
    // is the number of interfaces it covers.
    EXPECT_EQ (interfaces.size(), bytes[descriptors[1].offset + 3]);

    // The AudioControl header's total covers exactly the class-specific AC descriptors.
    const auto& header = descriptors[(size_t) audioControl + 1];
    // The header has to follow its interface descriptor immediately; the length check below starts
    // from it.
    ASSERT_EQ (0x24, header.type);
    ASSERT_EQ (1, header.subtype);
    EXPECT_EQ (0x0200, le16 (bytes, header.offset + 3)) << "bcdADC";

    size_t acLength = 0;
    std::map<uint8_t, Descriptor> entities;
    // The class-specific descriptors form one unbroken run, which ends at the first descriptor of
    // another type. The sum includes the header's own length.
    for (size_t i = (size_t) audioControl + 1; i < descriptors.size() && descriptors[i].type == 0x24; ++i)
    {
        acLength += descriptors[i].length;
        // The header has no entity id. In the other descriptors the id is byte 3.
        if (descriptors[i].subtype != 1)
        {
            // emplace reports false when the id is already taken, and ids must be unique for the
            // references below to be clear.
            EXPECT_TRUE (entities.emplace (bytes[descriptors[i].offset + 3], descriptors[i]).second) << "duplicate entity id";
        }
    }
    EXPECT_EQ (acLength, le16 (bytes, header.offset + 6)) << "AC header wTotalLength";

    // Clock source 41: internal programmable, named; every terminal is clocked by a clock
    // source or a clock selector.
    ASSERT_EQ (1u, entities.count (41));
    const auto& clock = entities.at (41);
    EXPECT_EQ (10, clock.subtype);
    EXPECT_EQ (3, bytes[clock.offset + 4] & 3);
    EXPECT_EQ ("Internal Clock", stringDescriptor (h, bytes[clock.offset + clock.length - 1]));

    for (auto& [id, e] : entities)
    {
        if (e.subtype == 2 || e.subtype == 3)
        {
            // The clock id is byte 7 in an input terminal. An output terminal has its source id
            // there, which moves the clock id to byte 8.
            const auto clockId = bytes[e.offset + (e.subtype == 2 ? 7 : 8)];
            // Stops the test before the at() below would throw on a missing id.
            ASSERT_EQ (1u, entities.count (clockId)) << "terminal " << (int) id;
            const auto clockKind = entities.at (clockId).subtype;
            EXPECT_TRUE (clockKind == 10 || clockKind == 11) << "terminal " << (int) id;
        }
        if (e.subtype == 3)
        {
            EXPECT_EQ (1u, entities.count (bytes[e.offset + 7])) << "output terminal " << (int) id << " source";
        }
    }

    // Each streaming interface links to a USB streaming terminal.
    for (auto& d : descriptors)
        if (d.type == 0x24 && d.subtype == 1 && d.offset > header.offset + acLength)
        {
            // The AudioControl header has the same type and subtype, so the loop leaves it out by
            // its offset. In a streaming descriptor byte 3 is the id of the linked terminal.
            const auto link = bytes[d.offset + 3];
            ASSERT_EQ (1u, entities.count (link));
            EXPECT_EQ (0x0101, le16 (bytes, entities.at (link).offset + 4));
        }
}

TEST_P (SimDescriptors, StringDescriptorsNameTheInterface)
{
    const auto serial = sim.plug (GetParam());
    auto h = openSerial (serial);
    TUsbAudioDeviceProperties p {};
    ASSERT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetDeviceProperties (h, &p));

    // Indexes 1, 2 and 3 are manufacturer, product and serial number; the last two must match what
    // the driver and the simulator report.
    EXPECT_EQ ("Tessmar", stringDescriptor (h, 1));
    EXPECT_EQ (text (p.productString), stringDescriptor (h, 2));
    EXPECT_EQ (serial, stringDescriptor (h, 3));
}

INSTANTIATE_TEST_SUITE_P (Models, SimDescriptors, ::testing::Values ("kiv4", "kiv8", "kiv16"));

class SimStringDescriptors : public SimDriverFixture {};

TEST_F (SimStringDescriptors, StayInsideTheCallersBufferAndAreTerminated)
{
    auto h = openSerial (sim.plug ("kiv8"));
    ASSERT_NE (nullptr, h);

    uint16_t buffer[8];
    // A fill that no expected text contains, so that a write beyond the given size can be seen.
    std::fill (std::begin (buffer), std::end (buffer), 0xEEEE);

    // "Tessmar" needs 8 units with its terminator: 4 units are too few.
    EXPECT_EQ (Status::bufferTooSmall, TUSBAUDIO_GetUsbStringDescriptorString (h, 1, 0, buffer, 4 * sizeof (uint16_t)));
    // Despite the error, the buffer holds as much as fits: three characters and the terminator in
    // the fourth unit.
    EXPECT_EQ (0, buffer[3]);
    EXPECT_EQ ("Tes", text (buffer));
    EXPECT_EQ (0xEEEE, buffer[4]) << "written past the given size";

    // The buffer's 8 units hold the 7 letters and the terminator exactly.
    EXPECT_EQ (TSTATUS_SUCCESS, TUSBAUDIO_GetUsbStringDescriptorString (h, 1, 0, buffer, sizeof (buffer)));
    EXPECT_EQ ("Tessmar", text (buffer));
}

TEST_F (SimStringDescriptors, RejectBadRequests)
{
    auto h = openSerial (sim.plug ("kiv4"));
    uint16_t buffer[64];

    struct Case { const char* what; uint8_t index; uint16_t language; uint16_t* buffer; uint32_t size; uint32_t status; };
    // Two kinds of refusal: invalidParameter for arguments the call cannot work with,
    // requestStalled for strings the device does not have. A size of one byte is less than a
    // single 16-bit unit.
    const Case cases[] = {
        { "index 0", 0, 0x0409, buffer, sizeof (buffer), Status::invalidParameter },
        { "unknown index", 200, 0x0409, buffer, sizeof (buffer), Status::requestStalled },
        { "unknown language", 1, 0x0407, buffer, sizeof (buffer), Status::requestStalled },
        { "null buffer", 1, 0x0409, nullptr, sizeof (buffer), Status::invalidParameter },
        { "one byte", 1, 0x0409, buffer, 1, Status::invalidParameter },
    };

    for (auto& c : cases)
        EXPECT_EQ (c.status, TUSBAUDIO_GetUsbStringDescriptorString (h, c.index, c.language, c.buffer, c.size)) << c.what;
}

TEST_F (SimStringDescriptors, ConfigurationNeedsARoomyBuffer)
{
    auto h = openSerial (sim.plug ("kiv16"));
    const auto full = configuration (h);

    // One byte short of the real size, which is the closest a buffer can come and still be
    // refused.
    std::vector<uint8_t> small (full.size() - 1, 0xEE);
    // Starts at 99 so that the 0 expected below must have been written by the failing call.
    uint32_t length = 99;
    EXPECT_EQ (Status::bufferTooSmall, TUSBAUDIO_GetUsbConfigDescriptor (h, small.data(), (uint32_t) small.size(), &length));
    EXPECT_EQ (0u, length);
    EXPECT_EQ (Status::invalidParameter, TUSBAUDIO_GetUsbConfigDescriptor (h, nullptr, 1024, &length));
}
} // namespace
