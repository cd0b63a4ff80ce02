#include "sim/SimDeviceDescriptors.h"

#include "sim/SimConfigurationBuilder.h"

#include <algorithm>

namespace kivsim
{
namespace
{
// Terminal types.
constexpr uint16_t usbStreaming = 0x0101;
constexpr uint16_t lineConnector = 0x0603;

// Entity ids of the signal paths.
constexpr uint8_t playbackTerminal = 1;   // USB streaming in, from the computer
constexpr uint8_t analogueInTerminal = 2;
constexpr uint8_t analogueOutTerminal = 21;
constexpr uint8_t recordTerminal = 22;    // USB streaming out, to the computer

constexpr uint8_t internalProgrammableClock = 0x03;
constexpr uint8_t frequencyReadWriteValidityRead = 0x07;
constexpr uint8_t categoryInputOutputBox = 0x08;

constexpr uint8_t selfPowered = 0xC0;
constexpr uint8_t isochronousAsynchronous = 0x05;
constexpr uint8_t isochronousFeedback = 0x11;
constexpr uint8_t samplesPerMicroframeAt96k = 13;
} // namespace

SimDeviceDescriptors::SimDeviceDescriptors (const SimModel& model, const std::string& serialNumber)
{
    addString (SimModel::manufacturer);
    addString (model.productName);
    addString (serialNumber);

    const uint8_t internalClockName = addString ("Internal Clock");
    clockSources.push_back ({ internalClockId, internalClockName });

    SimConfigurationBuilder b;
    b.configuration (selfPowered, 0);
    b.interfaceAssociation (0, 3, productString);

    b.interface (0, 0, 0, SimConfigurationBuilder::audioControlSubclass);
    b.beginAudioControl (categoryInputOutputBox);
    b.clockSource (internalClockId, internalProgrammableClock, frequencyReadWriteValidityRead, internalClockName);
    b.inputTerminal (playbackTerminal, usbStreaming, internalClockId, model.analogueOutputs, addString ("Playback"));
    b.inputTerminal (analogueInTerminal, lineConnector, internalClockId, model.analogueInputs, addString ("Analogue Inputs"));
    b.outputTerminal (analogueOutTerminal, lineConnector, playbackTerminal, internalClockId, addString ("Analogue Outputs"));
    b.outputTerminal (recordTerminal, usbStreaming, analogueInTerminal, internalClockId, addString ("Record"));
    b.endAudioControl();

    addStreamingInterface (b, 1, playbackTerminal, model.analogueOutputs, true);
    addStreamingInterface (b, 2, recordTerminal, model.analogueInputs, false);

    configuration = b.finish();
    entityIds = b.getEntityIds();
}

void SimDeviceDescriptors::addStreamingInterface (SimConfigurationBuilder& b, uint8_t number, uint8_t terminalLink,
                                                  uint8_t channels, bool towardsDevice)
{
    struct Format { uint8_t subslotBytes, bits; };
    static constexpr Format formats[] = { { 4, 24 }, { 2, 16 } };

    // Alternate setting 0 has no bandwidth; each further one streams one format.
    b.interface (number, 0, 0, SimConfigurationBuilder::audioStreamingSubclass);

    uint8_t alternate = 1;
    for (auto& f : formats)
    {
        b.interface (number, alternate++, towardsDevice ? 2 : 1, SimConfigurationBuilder::audioStreamingSubclass);
        b.streamingGeneral (terminalLink, channels);
        b.formatTypeOne (f.subslotBytes, f.bits);

        const auto packet = (uint16_t) (channels * f.subslotBytes * samplesPerMicroframeAt96k);
        b.endpoint ((uint8_t) (towardsDevice ? number : 0x80 | number), isochronousAsynchronous, packet, 1);
        b.isochronousEndpointGeneral();

        if (towardsDevice)
            b.endpoint ((uint8_t) (0x80 | number), isochronousFeedback, 4, 4);
    }
}

uint8_t SimDeviceDescriptors::addString (std::string text)
{
    strings.push_back (std::move (text));
    return (uint8_t) strings.size();
}

const std::string* SimDeviceDescriptors::getString (uint8_t index) const noexcept
{
    if (index == 0 || index > strings.size())
        return nullptr;

    return &strings[index - 1u];
}

bool SimDeviceDescriptors::hasEntity (uint8_t id) const noexcept
{
    return id != 0 && std::find (entityIds.begin(), entityIds.end(), id) != entityIds.end();
}
} // namespace kivsim
