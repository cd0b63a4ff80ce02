/*
 * Builds the mixer and input-control models on a simulated interface and turns its request log
 * back into crosspoints, decibels and control values that tests can compare. Once an interface is
 * open, construction leads to build, which makes the input-control model first, because the mixer
 * takes a pointer to it, and then empties the log. Tests act through the channels, and the queries
 * filter the log afresh at each call, so they see just what arrived since the last clearLog.
 */
#include "tests/models/MixerFixture.h"

#include "device/UacTopology.h"
#include "products/Kiv4ProductDefinition.h"
#include "products/Kiv8ProductDefinition.h"
#include "products/KivRackProductDefinition.h"
#include "tests/device/ConfigurationFixture.h"

namespace testsupport
{
const ProductDefinition& productFor (const std::string& model)
{
    if (model == "kiv4")
        return Kiv4ProductDefinition::instance();
    if (model == "kiv8")
        return Kiv8ProductDefinition::instance();
    // Any name other than the two above, even a misspelt one, gets this definition.
    return KivRackProductDefinition::instance();
}

MixerFixture::MixerFixture (const std::string& model, const ProductDefinition* definition, bool withInputControl)
    : kiv (model)
{
    if (kiv.topology == nullptr)
    {
        // A constructor cannot use ASSERT, which returns a value-less result, so the failure is
        // recorded and the models stay null for the test to check.
        ADD_FAILURE() << "no simulated " << model;
        return;
    }

    build (*kiv.topology, definition != nullptr ? *definition : productFor (model), withInputControl);
}

MixerFixture::MixerFixture (const std::string& model, const ConfigurationFixture& configuration,
                            const ProductDefinition& definition)
    : kiv (model)
{
    ownTopology = std::make_unique<UacLib::UacTopology> (*configuration.build(), kiv.device);
    build (*ownTopology, definition, true);
}

void MixerFixture::build (UacLib::UacTopology& topology, const ProductDefinition& definition, bool withInputControl)
{
    if (withInputControl)
        inputControl = std::make_unique<InputControlModel> (topology);

    mixer = std::make_unique<MixerModel> (nullptr, topology, definition, inputControl.get());
    clearLog();
}

InputChannelModel& MixerFixture::input (int i) const
{
    auto* channel = mixer->getInputChannel (i);
    if (channel == nullptr)
        throw std::out_of_range ("no input " + std::to_string (i));
    return *channel;
}

MixerOutputChannelModel& MixerFixture::output (int o) const
{
    auto* channel = mixer->getOutputChannel (o);
    if (channel == nullptr)
        throw std::out_of_range ("no output " + std::to_string (o));
    return *channel;
}

std::vector<KivSimRequest> MixerFixture::sets() const
{
    std::vector<KivSimRequest> result;
    for (auto& r : kiv.log())
        if (r.isSet)
            result.push_back (r);
    return result;
}

std::vector<KivSimRequest> MixerFixture::sets (int entity, int selector) const
{
    std::vector<KivSimRequest> result;
    for (auto& r : sets())
        if (r.entity == entity && r.selector == selector)
            result.push_back (r);
    return result;
}

std::vector<CrosspointWrite> MixerFixture::crosspointWrites() const
{
    // The log must be decoded with the topology the mixer was built on, since the unit sizes
    // decide how a channel number splits.
    const auto& topology = ownTopology != nullptr ? *ownTopology : *kiv.topology;
    std::vector<CrosspointWrite> result;

    for (auto& r : sets())
    {
        int base = 0;
        for (int u = 0; u < topology.getNumMixerUnits(); ++u)
        {
            const auto* unit = topology.getMixerUnit (u);
            const auto outputs = unit->getNumChannels();

            // A crosspoint's channel number is input * outputs + output within the unit. On a
            // two-output unit with base 6, channel 61 is input 30 and output 6 + 1 = 7. A unit
            // without outputs is skipped before the division.
            if (r.entity == unit->getId() && r.selector == UacLib::UacMixerUnit::mixerControl && outputs > 0)
                result.push_back ({ u, r.channel / outputs, base + r.channel % outputs, dB16Word (r) / 256.0 });

            base += outputs;
        }
    }

    return result;
}

std::map<int, double> MixerFixture::lastCrosspoints (int input) const
{
    std::map<int, double> result;
    for (auto& w : crosspointWrites())
        if (w.input == input)
            result[w.output] = w.decibels;
    return result;
}

std::optional<int> MixerFixture::lastInputControl (int selector, int channel) const
{
    std::optional<int> result;
    for (auto& r : sets (InputControlModel::unitId, selector))
        if (r.channel == channel)
            result = int32Of (r);
    return result;
}

int16_t dB16Word (const KivSimRequest& r)
{
    // The bytes 0x00, 0xFA join to 0xFA00, which is -1536 as a signed word, or -6 dB.
    return (int16_t) (r.data[0] | (r.data[1] << 8));
}

int32_t int32Of (const KivSimRequest& r)
{
    // The bytes are widened to unsigned first, because shifting a high byte by 24 as an int could
    // run into the sign bit.
    return (int32_t) ((uint32_t) r.data[0] | ((uint32_t) r.data[1] << 8) | ((uint32_t) r.data[2] << 16) | ((uint32_t) r.data[3] << 24));
}
} // namespace testsupport
