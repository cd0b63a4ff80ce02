#pragma once

#include "models/MonitorControllerModel.h"
#include "products/ChannelLayoutDefinitionBase.h"
#include "products/FunctionKeysDefinitionBase.h"
#include "products/ProductDefinitionBase.h"
#include "products/ProductFactory.h"
#include "sim/audio/SimAsioDevice.h"
#include "sim/audio/SimAudioOptions.h"
#include "tests/models/MixerFixture.h"
#include "tests/models/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace monitortests
{
constexpr int unit = MonitorControllerModel::unitId;
constexpr int monitoredFeatureUnit = 30;

/** The simulated driver's audio devices for every talkback path made while it exists:
    the test-signal capture devices and, unless left out, the "ASIO" devices of the
    plugged interfaces, paced by hand. */
class SimulatedAudio
{
public:
    enum class Asio { present, absent };

    explicit SimulatedAudio (Asio asio);
    ~SimulatedAudio();

    std::shared_ptr<kivsim::SimAudioOptions> options;
};

/** A simulated interface with its mixer model, and so its monitor controller, built as
    the device object builds them; the request log starts empty. */
struct MonitorFixture
{
    explicit MonitorFixture (const std::string& model, const ProductDefinition* definition = nullptr,
                             SimulatedAudio::Asio asio = SimulatedAudio::Asio::present);

    MonitorControllerModel& monitor() const;

    /** SETs to the monitor controller since the last clearLog. */
    std::vector<modeltests::Write> unitWrites() const { return modeltests::writesTo (mixer.kiv, unit); }

    void clearLog() const { mixer.clearLog(); }

    /** A front-panel change of a monitor-controller control or the monitored feature unit. */
    void frontPanel (int entity, int selector, int channel, std::vector<uint8_t> bytes) const;

    /** The talkback path's devices while it is open, else null. */
    kivsim::SimAudioDevice* captureDevice() const;
    kivsim::SimAsioDevice* playbackDevice() const;

    SimulatedAudio audio;
    testsupport::MixerFixture mixer;
};

/** The capture device's setup: the test sine at 44100 Hz in 512-sample blocks. */
std::unique_ptr<juce::XmlElement> sineCaptureSetup (double rate = 44100, int blockSize = 512);

/** Every notification, indexed ones with their index, plain ones with -1. */
struct MonitorEvents : MonitorControllerModel::Listener
{
    void monitorControllerChanged (int parameter, const juce::var& value) override { heard.push_back ({ parameter, -1, value }); }

    void monitorControllerIndexedChanged (int parameter, int index, const juce::var& value) override
    {
        heard.push_back ({ parameter, index, value });
    }

    modeltests::HeardList heard;
};

/** The KIV 16 with function keys, a software-mixer mode and, when given, layout rows of
    the test's choosing. */
class KeyedRackProduct : public ProductDefinitionBase
{
public:
    struct Keys : FunctionKeysDefinitionBase
    {
        Keys (int numKeys, int defaultFunction) : FunctionKeysDefinitionBase ({ true, numKeys, defaultFunction, {} }) {}
    };

    struct Layout : ChannelLayoutDefinitionBase
    {
        explicit Layout (std::vector<ChannelLayoutEntry> rows) : ChannelLayoutDefinitionBase (std::move (rows)) {}
    };

    KeyedRackProduct (int numKeys, int defaultFunction, bool softwareMixerMode, std::vector<ChannelLayoutEntry> rows = {});

    std::unique_ptr<ProductFactory> createFactory (TessmarInterface&) const override { return {}; }
    bool supportsSoftwareMixerMode() const override { return softwareMixerMode; }

    /** The KIV 16's layout rows. */
    static std::vector<ChannelLayoutEntry> rackRows();

private:
    KeyedRackProduct (std::unique_ptr<Keys> keys, std::unique_ptr<Layout> layout, bool softwareMixerMode);

    std::unique_ptr<Keys> keys;
    std::unique_ptr<Layout> layout;
    bool softwareMixerMode;
};
} // namespace monitortests
