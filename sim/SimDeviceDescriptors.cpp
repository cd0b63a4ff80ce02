/*
 * Builds an interface's whole configuration descriptor set and string table in the constructor,
 * after which both are only read. It walks the topology's entities once, giving each a string and
 * passing it to the configuration builder, then adds a streaming interface for each streaming
 * terminal found. Builder calls append in descriptor order, so their sequence is part of the
 * result.
 */
#include "sim/SimDeviceDescriptors.h"

#include "sim/SimConfigurationBuilder.h"

namespace kivsim
{
namespace
{
constexpr uint8_t categoryInputOutputBox = 0x08;

constexpr uint8_t selfPowered = 0xC0;
constexpr uint8_t isochronousAsynchronous = 0x05;
constexpr uint8_t isochronousFeedback = 0x11;
// High speed has 8000 microframes a second, so 96000 samples make 12 per microframe; the
// thirteenth leaves room for a device clock running slightly fast.
constexpr uint8_t samplesPerMicroframeAt96k = 13;
} // namespace

// The topology is kept by reference, so the object returned by SimTopology::of has to outlive this
// one.
SimDeviceDescriptors::SimDeviceDescriptors (const SimModel& model, const std::string& serialNumber)
    : topology (SimTopology::of (model))
{
    using Kind = SimTopology::Kind;

    // These three come first and in this order because manufacturerString, productString and
    // serialNumberString fix their indexes as 1, 2 and 3. Entity names follow from 4.
    addString (SimModel::manufacturer);
    addString (model.productName);
    addString (serialNumber);

    SimConfigurationBuilder b;
    b.configuration (selfPowered, 0);
    b.interfaceAssociation (0, 3, productString);

    b.interface (0, 0, 0, SimConfigurationBuilder::audioControlSubclass);
    b.beginAudioControl (categoryInputOutputBox);

    for (auto& e : topology.getEntities())
    {
        const auto name = addString (e.name);

        switch (e.kind)
        {
            case Kind::clockSource:
                clockSources.push_back ({ e.id, name });
                b.clockSource (e.id, e.attributes, topology.clockControlBits (e), name);
                break;
            case Kind::clockSelector:
                b.clockSelector (e.id, e.sources, topology.clockControlBits (e), name);
                break;
            case Kind::inputTerminal:
                b.inputTerminal (e.id, e.type, e.clock, e.channels, name);
                break;
            case Kind::outputTerminal:
                b.outputTerminal (e.id, e.type, e.sources.at (0), e.clock, name);
                break;
            case Kind::mixerUnit:
                // The fourth argument counts the mixer's crosspoints: 4 input channels into 2
                // outputs make 8.
                b.mixerUnit (e.id, e.sources, e.channels, topology.inputChannelsOf (e) * e.channels, name);
                break;
            case Kind::featureUnit:
            {
                std::vector<uint32_t> controls;
                // Channel 0 is the master channel, hence the inclusive bound: a stereo unit gets 3
                // entries.
                for (unsigned channel = 0; channel <= topology.channelsOf (e.id); ++channel)
                    controls.push_back (topology.featureControlBits (e, channel));
                b.featureUnit (e.id, e.sources.at (0), controls, name);
                break;
            }
            case Kind::extensionUnit:
                b.extensionUnit (e.id, e.type, e.sources, e.channels, name);
                break;
        }
    }

    b.endAudioControl();

    for (auto kind : { Kind::inputTerminal, Kind::outputTerminal })
        if (const auto* link = topology.getStreamingTerminal (kind))
        {
            // Terminals are named from the device's side: a streaming input terminal takes in what
            // the host plays.
            const bool playback = kind == Kind::inputTerminal;
            addStreamingInterface (b, playback ? 1 : 2, link->id, (uint8_t) topology.channelsOf (link->id), playback);
        }

    configuration = b.finish();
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

        // Sized for the 96 kHz case: 2 channels of 4 bytes need 2 * 4 * 13 = 104 bytes, and the
        // 16-bit format needs 52.
        const auto packet = SimConfigurationBuilder::highBandwidthPacketSize (channels * f.subslotBytes * samplesPerMicroframeAt96k);
        b.endpoint ((uint8_t) (towardsDevice ? number : 0x80 | number), isochronousAsynchronous, packet, 1);
        b.isochronousEndpointGeneral();

        // In asynchronous playback the device's clock sets the pace, so it needs an endpoint back
        // to the host to report its rate. That is the second endpoint counted above; for interface
        // 1 data uses address 0x01 and feedback 0x81.
        if (towardsDevice)
            b.endpoint ((uint8_t) (0x80 | number), isochronousFeedback, 4, 4);
    }
}

uint8_t SimDeviceDescriptors::addString (std::string text)
{
    strings.push_back (std::move (text));
    // The size after the push is the 1-based index of the new text. It has to fit one byte, so the
    // table can number at most 255 texts.
    return (uint8_t) strings.size();
}

const std::string* SimDeviceDescriptors::getString (uint8_t index) const noexcept
{
    if (index == 0 || index > strings.size())
        return nullptr;

    return &strings[index - 1u];
}
} // namespace kivsim
