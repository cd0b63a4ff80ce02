#pragma once

#include "models/InputChannelModel.h"
#include "models/InputControlModel.h"
#include "models/MixerModel.h"
#include "models/MixerOutputChannelModel.h"
#include "products/ProductDefinition.h"
#include "tests/device/OpenedInterface.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport
{
const ProductDefinition& productFor (const std::string& model);

/** One crosspoint write as the interface received it. */
class ConfigurationFixture;

struct CrosspointWrite
{
    int unit, input, output; // output counted across the mixer units
    double decibels;         // the dB16 word / 256
};

/** A simulated interface with its input-control and mixer models built as the device
    object builds them; the request log starts empty. */
struct MixerFixture
{
    explicit MixerFixture (const std::string& model, const ProductDefinition* definition = nullptr,
                           bool withInputControl = true);

    /** The same models on a topology of the test's own, its requests going to the
        simulated interface. */
    MixerFixture (const std::string& model, const ConfigurationFixture& configuration, const ProductDefinition& definition);

    InputChannelModel& input (int i) const;
    MixerOutputChannelModel& output (int o) const;

    /** SET requests that reached the interface since the last clearLog. */
    std::vector<KivSimRequest> sets() const;
    std::vector<KivSimRequest> sets (int entity, int selector) const;

    /** Crosspoint writes in the order sent. */
    std::vector<CrosspointWrite> crosspointWrites() const;

    /** The last value written to each crosspoint of one input: output -> dB. */
    std::map<int, double> lastCrosspoints (int input) const;

    /** The last value written to input-control selector s of channel c. */
    std::optional<int> lastInputControl (int selector, int channel) const;

    void clearLog() const { kiv.clearLog(); }

    OpenedInterface kiv;
    std::unique_ptr<UacLib::UacTopology> ownTopology;
    std::unique_ptr<InputControlModel> inputControl;
    std::unique_ptr<MixerModel> mixer;

private:
    void build (UacLib::UacTopology& topology, const ProductDefinition& definition, bool withInputControl);
};

/** Decodes little-endian request data. */
int16_t dB16Word (const KivSimRequest& r);
int32_t int32Of (const KivSimRequest& r);

/** Notifications of (parameter, value), in order. */
struct ParameterEvents
{
    std::vector<juce::var> valuesOf (int parameter) const
    {
        std::vector<juce::var> result;
        for (auto& e : events)
            if (e.first == parameter)
                result.push_back (e.second);
        return result;
    }

    std::vector<std::pair<int, juce::var>> events;
};

/** Every notification an input channel sent, in order. */
struct InputEvents : ParameterEvents, InputChannelModel::Listener
{
    void inputChannelModeChanged (InputChannelModel*, int, int mode, const juce::String& name) override
    {
        modeChanges.push_back ({ mode, name });
    }

    void inputChannelChanged (InputChannelModel*, int parameter, const juce::var& value) override
    {
        events.push_back ({ parameter, value });
    }

    std::vector<std::pair<int, juce::String>> modeChanges;
};

struct OutputEvents : ParameterEvents, MixerOutputChannelModel::Listener
{
    void outputChannelChanged (MixerOutputChannelModel*, int parameter, const juce::var& value) override
    {
        events.push_back ({ parameter, value });
    }
};
} // namespace testsupport
