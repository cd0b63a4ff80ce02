#pragma once

#include "device/UsbConfigurationDescriptor.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace testsupport
{
/** Builds configuration descriptors byte by byte: a configuration descriptor, an
    AudioControl interface with its header and entities, and whatever follows. The header's
    total length covers the AudioControl block unless set by hand. */
class ConfigurationFixture
{
public:
    ConfigurationFixture();

    /** The AudioControl interface descriptor and its header. */
    ConfigurationFixture& audioControl (int totalLengthOverride = -1);

    ConfigurationFixture& inputTerminal (uint8_t id, uint16_t type, uint8_t channels, uint8_t clockId = 41);
    ConfigurationFixture& outputTerminal (uint8_t id, uint16_t type, uint8_t sourceId, uint8_t clockId = 41);
    ConfigurationFixture& mixerUnit (uint8_t id, std::initializer_list<uint8_t> sources, uint8_t channels);
    ConfigurationFixture& selectorUnit (uint8_t id, std::initializer_list<uint8_t> sources);

    /** controls: bmaControls(0), bmaControls(1), ... */
    ConfigurationFixture& featureUnit (uint8_t id, uint8_t sourceId, std::initializer_list<uint32_t> controls = { 0, 0 });
    ConfigurationFixture& extensionUnit (uint8_t id, uint16_t code, std::initializer_list<uint8_t> sources, uint8_t channels);
    ConfigurationFixture& clockSource (uint8_t id, uint8_t attributes = 3, uint8_t nameIndex = 0);
    ConfigurationFixture& clockSelector (uint8_t id, std::initializer_list<uint8_t> sources, uint8_t nameIndex = 0);

    /** Closes the AudioControl block; later descriptors lie beyond its total length. */
    ConfigurationFixture& endAudioControl();

    /** An AudioStreaming interface with its class-specific general and format descriptors
        (subtypes 1 and 2, the same numbers as a header and an input terminal). */
    ConfigurationFixture& streamingInterface (uint8_t number, uint8_t terminalLink);

    /** Any bytes, as they are. */
    ConfigurationFixture& raw (std::initializer_list<uint8_t> bytes);

    std::vector<uint8_t> bytes() const;
    std::unique_ptr<UacLib::UsbConfigurationDescriptor> build() const;

private:
    void descriptor (std::initializer_list<uint8_t> body);
    void descriptor (const std::vector<uint8_t>& body);

    std::vector<uint8_t> data;
    size_t headerAt = 0;
    int totalOverride = -1;
    bool inAudioControl = false;
};
} // namespace testsupport
