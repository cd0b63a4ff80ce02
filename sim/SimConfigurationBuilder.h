#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kivsim
{
/** Writes a USB configuration descriptor set with USB Audio Class 2.0 blocks.

    Descriptors are appended in the order they are called; lengths and the
    total-length fields (configuration and AudioControl header) are filled in as
    the blocks close, and the interface count when the configuration is finished. */
class SimConfigurationBuilder
{
public:
    // Standard descriptors.
    void configuration (uint8_t attributes, uint8_t maxPowerTwoMilliamps);
    void interfaceAssociation (uint8_t firstInterface, uint8_t interfaceCount, uint8_t functionString);
    void interface (uint8_t number, uint8_t alternate, uint8_t endpoints, uint8_t subclass, uint8_t nameString = 0);
    void endpoint (uint8_t address, uint8_t attributes, uint16_t maxPacketSize, uint8_t interval);

    /** wMaxPacketSize for a high-speed isochronous endpoint moving bytes per microframe:
        above 1024 bytes, split into up to three transactions. */
    static uint16_t highBandwidthPacketSize (unsigned bytes) noexcept;

    // AudioControl block: the header opens it, endAudioControl closes it.
    void beginAudioControl (uint8_t category);
    void clockSource (uint8_t id, uint8_t attributes, uint8_t controls, uint8_t nameString);
    void inputTerminal (uint8_t id, uint16_t terminalType, uint8_t clockId, uint8_t channels, uint8_t nameString);
    void outputTerminal (uint8_t id, uint16_t terminalType, uint8_t sourceId, uint8_t clockId, uint8_t nameString);
    void clockSelector (uint8_t id, const std::vector<uint8_t>& clockIds, uint8_t controls, uint8_t nameString);
    void mixerUnit (uint8_t id, const std::vector<uint8_t>& sourceIds, uint8_t channels, unsigned crosspoints, uint8_t nameString);
    void featureUnit (uint8_t id, uint8_t sourceId, const std::vector<uint32_t>& channelControls, uint8_t nameString);
    void extensionUnit (uint8_t id, uint16_t extensionCode, const std::vector<uint8_t>& sourceIds, uint8_t channels, uint8_t nameString);
    void endAudioControl();

    // AudioStreaming class-specific descriptors.
    void streamingGeneral (uint8_t terminalLink, uint8_t channels);
    void formatTypeOne (uint8_t subslotBytes, uint8_t bitResolution);
    void isochronousEndpointGeneral();

    /** The finished configuration; the builder is empty afterwards. */
    std::vector<uint8_t> finish();

    static constexpr uint8_t audioClass = 1;
    static constexpr uint8_t audioControlSubclass = 1;
    static constexpr uint8_t audioStreamingSubclass = 2;
    static constexpr uint8_t audioProtocol20 = 0x20;
    static constexpr uint8_t classSpecificInterface = 0x24;
    static constexpr uint8_t classSpecificEndpoint = 0x25;

private:
    void begin (uint8_t type);
    void end();
    void u8 (uint8_t v) { bytes.push_back (v); }
    void u16 (uint16_t v);
    void u32 (uint32_t v);
    void patchU16 (size_t offset, uint16_t v);
    void entity (uint8_t subtype, uint8_t id);
    void pinsAndCluster (const std::vector<uint8_t>& sourceIds, uint8_t channels);

    std::vector<uint8_t> bytes;
    size_t current = 0;
    size_t audioControlHeader = 0;
    bool inAudioControl = false;
    uint8_t interfaceCount = 0;
};
} // namespace kivsim
