/*
 * Assembles a USB Audio Class 2.0 configuration descriptor as one growing byte vector. Each
 * descriptor is opened with begin(), filled field by field and closed with end(), which writes its
 * length. Totals that are known only later are patched in: endAudioControl() fills in the size of
 * the control section, and finish() the overall size and the interface count. configuration() must
 * therefore come first, and the control section must be closed before the descriptors of the next
 * interface are added.
 */
#include "sim/SimConfigurationBuilder.h"

namespace kivsim
{
namespace
{
// Descriptor type codes of the USB standard, written as the second byte of a descriptor.
constexpr uint8_t configurationType = 2;
constexpr uint8_t interfaceType = 4;
constexpr uint8_t endpointType = 5;
constexpr uint8_t interfaceAssociationType = 11;

// Class-specific AudioControl subtypes.
constexpr uint8_t acHeader = 1, acInputTerminal = 2, acOutputTerminal = 3, acMixerUnit = 4, acFeatureUnit = 6,
                  acExtensionUnit = 9, acClockSource = 10, acClockSelector = 11;
// Class-specific AudioStreaming subtypes.
constexpr uint8_t asGeneral = 1, asFormatType = 2;
constexpr uint8_t formatTypeI = 1;
// Bit 0 of the 32-bit format mask in the streaming descriptor.
constexpr uint32_t formatPcm = 1;
} // namespace

// Only one start position is remembered, so descriptors cannot be nested: each must be ended
// before the next begins.
void SimConfigurationBuilder::begin (uint8_t type)
{
    current = bytes.size();
    u8 (0); // length, filled in by end()
    u8 (type);
}

void SimConfigurationBuilder::end()
{
    // The length counts itself and the type byte, and has to fit in one byte, so a descriptor can
    // have at most 255 bytes.
    bytes[current] = (uint8_t) (bytes.size() - current);
}

// USB fields are little-endian: 0x0200 is stored as 00 02. u32 builds on this by writing its low
// half first.
void SimConfigurationBuilder::u16 (uint16_t v)
{
    u8 ((uint8_t) v);
    u8 ((uint8_t) (v >> 8));
}

void SimConfigurationBuilder::u32 (uint32_t v)
{
    u16 ((uint16_t) v);
    u16 ((uint16_t) (v >> 16));
}

// Overwrites two bytes that were already written as placeholders. It does not grow the vector.
void SimConfigurationBuilder::patchU16 (size_t offset, uint16_t v)
{
    bytes[offset] = (uint8_t) v;
    bytes[offset + 1] = (uint8_t) (v >> 8);
}

// Writes the four bytes that terminals, units and clocks have in common and leaves the descriptor
// open, so the caller must add its fields and call end().
void SimConfigurationBuilder::entity (uint8_t subtype, uint8_t id)
{
    begin (classSpecificInterface);
    u8 (subtype);
    u8 (id);
}

// Nine bytes long. The power is in units of 2 mA, so 250 stands for 500 mA.
void SimConfigurationBuilder::configuration (uint8_t attributes, uint8_t maxPowerTwoMilliamps)
{
    begin (configurationType);
    u16 (0); // wTotalLength, filled in by finish()
    u8 (0);  // bNumInterfaces, filled in by finish()
    u8 (1);  // bConfigurationValue
    u8 (0);  // iConfiguration
    u8 (attributes);
    u8 (maxPowerTwoMilliamps);
    end();
}

// Groups consecutive interfaces into one function: first 0 and count 3 cover interfaces 0, 1 and
// 2. It belongs before the interfaces it groups.
void SimConfigurationBuilder::interfaceAssociation (uint8_t firstInterface, uint8_t count, uint8_t functionString)
{
    begin (interfaceAssociationType);
    u8 (firstInterface);
    u8 (count);
    u8 (audioClass);
    u8 (0); // function subclass: undefined
    u8 (audioProtocol20);
    u8 (functionString);
    end();
}

void SimConfigurationBuilder::interface (uint8_t number, uint8_t alternate, uint8_t endpoints, uint8_t subclass, uint8_t nameString)
{
    begin (interfaceType);
    u8 (number);
    u8 (alternate);
    u8 (endpoints);
    u8 (audioClass);
    u8 (subclass);
    u8 (audioProtocol20);
    u8 (nameString);
    end();

    // Alternate settings share one interface number, so only setting 0 is counted. An interface
    // with settings 0 and 1 adds one to the total.
    if (alternate == 0)
        ++interfaceCount;
}

void SimConfigurationBuilder::endpoint (uint8_t address, uint8_t attributes, uint16_t maxPacketSize, uint8_t interval)
{
    begin (endpointType);
    u8 (address);
    u8 (attributes);
    u16 (maxPacketSize);
    u8 (interval);
    end();
}

void SimConfigurationBuilder::beginAudioControl (uint8_t category)
{
    // The position is kept because the section's total size is patched into this header once its
    // units have been added.
    audioControlHeader = bytes.size();
    inAudioControl = true;
    begin (classSpecificInterface);
    u8 (acHeader);
    u16 (0x0200); // bcdADC
    u8 (category);
    u16 (0); // wTotalLength, filled in by endAudioControl()
    u8 (0);  // bmControls
    end();
}

void SimConfigurationBuilder::endAudioControl()
{
    // Makes a second call harmless, so finish() can call this whether or not the section is still
    // open.
    if (! inAudioControl)
        return;

    // The total sits 6 bytes into the header and covers the header too: 9 bytes plus one clock
    // source of 8 gives 17.
    patchU16 (audioControlHeader + 6, (uint16_t) (bytes.size() - audioControlHeader));
    inAudioControl = false;
}

void SimConfigurationBuilder::clockSource (uint8_t id, uint8_t attributes, uint8_t controls, uint8_t nameString)
{
    entity (acClockSource, id);
    u8 (attributes);
    u8 (controls);
    u8 (0); // bAssocTerminal
    u8 (nameString);
    end();
}

void SimConfigurationBuilder::inputTerminal (uint8_t id, uint16_t terminalType, uint8_t clockId, uint8_t channels, uint8_t nameString)
{
    entity (acInputTerminal, id);
    u16 (terminalType);
    u8 (0); // bAssocTerminal
    u8 (clockId);
    u8 (channels);
    u32 (0); // bmChannelConfig: no spatial positions
    u8 (0);  // iChannelNames
    u16 (0); // bmControls
    u8 (nameString);
    end();
}

void SimConfigurationBuilder::outputTerminal (uint8_t id, uint16_t terminalType, uint8_t sourceId, uint8_t clockId, uint8_t nameString)
{
    entity (acOutputTerminal, id);
    u16 (terminalType);
    u8 (0); // bAssocTerminal
    u8 (sourceId);
    u8 (clockId);
    u16 (0); // bmControls
    u8 (nameString);
    end();
}

void SimConfigurationBuilder::clockSelector (uint8_t id, const std::vector<uint8_t>& clockIds, uint8_t controls, uint8_t nameString)
{
    entity (acClockSelector, id);
    u8 ((uint8_t) clockIds.size());
    for (auto c : clockIds)
        u8 (c);
    u8 (controls);
    u8 (nameString);
    end();
}

// The part that mixer and extension units share: the number of input pins, the source of each pin
// in order, then the output channels.
void SimConfigurationBuilder::pinsAndCluster (const std::vector<uint8_t>& sourceIds, uint8_t channels)
{
    u8 ((uint8_t) sourceIds.size());
    for (auto s : sourceIds)
        u8 (s);
    u8 (channels);
    u32 (0); // bmChannelConfig: no spatial positions
    u8 (0);  // iChannelNames
}

void SimConfigurationBuilder::mixerUnit (uint8_t id, const std::vector<uint8_t>& sourceIds, uint8_t channels,
                                         unsigned crosspoints, uint8_t nameString)
{
    entity (acMixerUnit, id);
    pinsAndCluster (sourceIds, channels);
    // One bit per crosspoint, filled from the top bit of each byte. 12 crosspoints give FF F0,
    // with the unused low bits left 0.
    for (unsigned bit = 0; bit < crosspoints; bit += 8) // bmMixerControls: every crosspoint programmable
        u8 ((uint8_t) (crosspoints - bit >= 8 ? 0xFF : 0xFF << (8 - (crosspoints - bit))));
    u8 (0); // bmControls
    u8 (nameString);
    end();
}

// Takes one 32-bit mask for the master and one per channel, so 8 channels need 9 entries. With n
// entries the descriptor is 6 + 4n bytes long, and the one-byte length allows up to 62.
void SimConfigurationBuilder::featureUnit (uint8_t id, uint8_t sourceId, const std::vector<uint32_t>& channelControls, uint8_t nameString)
{
    entity (acFeatureUnit, id);
    u8 (sourceId);
    for (auto c : channelControls) // bmaControls, master channel first
        u32 (c);
    u8 (nameString);
    end();
}

void SimConfigurationBuilder::extensionUnit (uint8_t id, uint16_t extensionCode, const std::vector<uint8_t>& sourceIds,
                                             uint8_t channels, uint8_t nameString)
{
    entity (acExtensionUnit, id);
    u16 (extensionCode);
    pinsAndCluster (sourceIds, channels);
    u8 (0); // bmControls
    u8 (nameString);
    end();
}

uint16_t SimConfigurationBuilder::highBandwidthPacketSize (unsigned bytes) noexcept
{
    // A high-speed endpoint carries up to 1024 bytes per transaction and up to three transactions
    // in a microframe.
    const unsigned transactions = bytes <= 1024 ? 1 : bytes <= 2048 ? 2 : 3;
    // Rounds up so that the transactions together hold all the bytes.
    const unsigned each = (bytes + transactions - 1) / transactions;
    // The size goes in the low 11 bits and the number of extra transactions above them: 1500 bytes
    // give 750 with one extra, which is 2798. Requests above 3072 are capped at three times 1024.
    return (uint16_t) ((each > 1024 ? 1024 : each) | (transactions - 1) << 11);
}

void SimConfigurationBuilder::streamingGeneral (uint8_t terminalLink, uint8_t channels)
{
    begin (classSpecificInterface);
    u8 (asGeneral);
    u8 (terminalLink);
    u8 (0); // bmControls
    u8 (formatTypeI);
    u32 (formatPcm);
    u8 (channels);
    u32 (0); // bmChannelConfig
    u8 (0);  // iChannelNames
    end();
}

// subslotBytes is the space a sample takes and bitResolution the bits used in it, such as 4 and
// 24.
void SimConfigurationBuilder::formatTypeOne (uint8_t subslotBytes, uint8_t bitResolution)
{
    begin (classSpecificInterface);
    u8 (asFormatType);
    u8 (formatTypeI);
    u8 (subslotBytes);
    u8 (bitResolution);
    end();
}

// Belongs directly after the endpoint() it describes.
void SimConfigurationBuilder::isochronousEndpointGeneral()
{
    begin (classSpecificEndpoint);
    u8 (1); // EP_GENERAL
    u8 (0); // bmAttributes
    u8 (0); // bmControls
    u8 (0); // bLockDelayUnits
    u16 (0); // wLockDelay
    end();
}

std::vector<uint8_t> SimConfigurationBuilder::finish()
{
    endAudioControl();

    // Nine bytes is the size of the configuration descriptor, whose total length is at offset 2
    // and interface count at offset 4. Anything shorter is returned unpatched.
    if (bytes.size() >= 9)
    {
        patchU16 (2, (uint16_t) bytes.size());
        bytes[4] = interfaceCount;
    }

    std::vector<uint8_t> result;
    // The swap hands the bytes over without copying and leaves the builder empty, so with the
    // count reset it can start another configuration.
    result.swap (bytes);
    interfaceCount = 0;
    return result;
}
} // namespace kivsim
