/*
 * Appends USB descriptors to one growing byte vector, so that a test can lay out an Audio Class
 * 2.0 device and turn it into a UsbConfigurationDescriptor. The constructor writes the
 * configuration descriptor, audioControl opens the block that carries a total length, and the
 * entity methods append to it and return the fixture for chaining. The order of calls is the order
 * of the bytes. Closing the block through endAudioControl or streamingInterface fills in the
 * length unless one was given, and bytes does the same on a copy.
 */
#include "tests/device/ConfigurationFixture.h"

namespace testsupport
{
namespace
{
// Descriptor type of a class-specific interface descriptor; the byte after it is the subtype.
constexpr uint8_t cs = 0x24;

// USB fields go low byte first: 0x0301 becomes 01 03.
void put16 (std::vector<uint8_t>& v, uint16_t x)
{
    v.push_back ((uint8_t) x);
    v.push_back ((uint8_t) (x >> 8));
}

void put32 (std::vector<uint8_t>& v, uint32_t x)
{
    put16 (v, (uint16_t) x);
    put16 (v, (uint16_t) (x >> 16));
}
} // namespace

ConfigurationFixture::ConfigurationFixture()
{
    descriptor ({ 2, 0, 0, 3, 1, 0, 0xC0, 0 }); // configuration; its total length is not read
}

void ConfigurationFixture::descriptor (std::initializer_list<uint8_t> body)
{
    // The explicit vector picks the other overload; passing body itself would call this one again
    // without end.
    descriptor (std::vector<uint8_t> (body));
}

void ConfigurationFixture::descriptor (const std::vector<uint8_t>& body)
{
    // The length byte counts itself, so an 8-byte body is stored as 9. One byte holds it, which
    // limits a body to 254 bytes.
    data.push_back ((uint8_t) (body.size() + 1));
    data.insert (data.end(), body.begin(), body.end());
}

ConfigurationFixture& ConfigurationFixture::audioControl (int totalLengthOverride)
{
    descriptor ({ 4, 0, 0, 0, 1, 1, 0x20, 0 });   // interface 0: audio class, AudioControl
    // Taken before the header is appended, so it indexes the header's length byte and the total
    // length lies at offsets 6 and 7.
    headerAt = data.size();
    descriptor ({ cs, 1, 0x00, 0x02, 8, 0, 0, 0 }); // header, total length patched later
    totalOverride = totalLengthOverride;
    inAudioControl = true;
    if (totalOverride >= 0)
    {
        data[headerAt + 6] = (uint8_t) totalOverride;
        data[headerAt + 7] = (uint8_t) (totalOverride >> 8);
    }
    return *this;
}

ConfigurationFixture& ConfigurationFixture::inputTerminal (uint8_t id, uint16_t type, uint8_t channels, uint8_t clockId)
{
    std::vector<uint8_t> b { cs, 2, id };
    put16 (b, type);
    b.insert (b.end(), { 0, clockId, channels });
    put32 (b, 0);
    b.insert (b.end(), { 0, 0, 0, 0 });
    descriptor (b);
    return *this;
}

ConfigurationFixture& ConfigurationFixture::outputTerminal (uint8_t id, uint16_t type, uint8_t sourceId, uint8_t clockId)
{
    std::vector<uint8_t> b { cs, 3, id };
    put16 (b, type);
    b.insert (b.end(), { 0, sourceId, clockId, 0, 0, 0 });
    descriptor (b);
    return *this;
}

ConfigurationFixture& ConfigurationFixture::mixerUnit (uint8_t id, std::initializer_list<uint8_t> sources, uint8_t channels)
{
    std::vector<uint8_t> b { cs, 4, id, (uint8_t) sources.size() };
    b.insert (b.end(), sources);
    b.push_back (channels);
    put32 (b, 0);
    b.insert (b.end(), { 0, 0, 0, 0 });
    descriptor (b);
    return *this;
}

ConfigurationFixture& ConfigurationFixture::selectorUnit (uint8_t id, std::initializer_list<uint8_t> sources)
{
    std::vector<uint8_t> b { cs, 5, id, (uint8_t) sources.size() };
    b.insert (b.end(), sources);
    b.insert (b.end(), { 0, 0 });
    descriptor (b);
    return *this;
}

ConfigurationFixture& ConfigurationFixture::featureUnit (uint8_t id, uint8_t sourceId, std::initializer_list<uint32_t> controls)
{
    std::vector<uint8_t> b { cs, 6, id, sourceId };
    // No count is stored: the number of control words follows from the length, so two words give 4
    // + 8 + 1 body bytes and a length of 14.
    for (auto c : controls)
        put32 (b, c);
    b.push_back (0);
    descriptor (b);
    return *this;
}

ConfigurationFixture& ConfigurationFixture::extensionUnit (uint8_t id, uint16_t code, std::initializer_list<uint8_t> sources, uint8_t channels)
{
    std::vector<uint8_t> b { cs, 9, id };
    put16 (b, code);
    b.push_back ((uint8_t) sources.size());
    b.insert (b.end(), sources);
    b.push_back (channels);
    put32 (b, 0);
    b.insert (b.end(), { 0, 0, 0 });
    descriptor (b);
    return *this;
}

ConfigurationFixture& ConfigurationFixture::clockSource (uint8_t id, uint8_t attributes, uint8_t nameIndex)
{
    descriptor ({ cs, 10, id, attributes, 7, 0, nameIndex });
    return *this;
}

ConfigurationFixture& ConfigurationFixture::clockSelector (uint8_t id, std::initializer_list<uint8_t> sources, uint8_t nameIndex)
{
    std::vector<uint8_t> b { cs, 11, id, (uint8_t) sources.size() };
    b.insert (b.end(), sources);
    b.insert (b.end(), { 3, nameIndex });
    descriptor (b);
    return *this;
}

ConfigurationFixture& ConfigurationFixture::endAudioControl()
{
    // The total runs from the header's first byte to the end of the data: a 9-byte header and one
    // 8-byte clock source give 17. Without an open block headerAt may still be 0, and patching
    // would overwrite the configuration descriptor.
    if (inAudioControl && totalOverride < 0)
    {
        const auto total = data.size() - headerAt;
        data[headerAt + 6] = (uint8_t) total;
        data[headerAt + 7] = (uint8_t) (total >> 8);
    }
    inAudioControl = false;
    return *this;
}

ConfigurationFixture& ConfigurationFixture::streamingInterface (uint8_t number, uint8_t terminalLink)
{
    // Must come first, or the streaming descriptors would be counted in the AudioControl total.
    endAudioControl();
    descriptor ({ 4, number, 1, 1, 1, 2, 0x20, 0 });
    descriptor ({ cs, 1, terminalLink, 0, 1, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0 });
    descriptor ({ cs, 2, 1, 4, 24 });
    return *this;
}

ConfigurationFixture& ConfigurationFixture::raw (std::initializer_list<uint8_t> bytes)
{
    // No length byte is added; inside an open AudioControl block these bytes count towards its
    // total.
    data.insert (data.end(), bytes);
    return *this;
}

std::vector<uint8_t> ConfigurationFixture::bytes() const
{
    // Closing a copy leaves this fixture open, so more entities can be added and a later call
    // computes a new total.
    auto copy = *this;
    copy.endAudioControl();
    return copy.data;
}

std::unique_ptr<UacLib::UsbConfigurationDescriptor> ConfigurationFixture::build() const
{
    const auto b = bytes();
    return std::make_unique<UacLib::UsbConfigurationDescriptor> (b.data(), b.size(), nullptr);
}
} // namespace testsupport
