/*
 * Sets up a monitor controller on a simulated interface with simulated audio, and builds rack
 * products whose keys and channel rows a test can choose. SimulatedAudio replaces the default
 * device manager factory for as long as it lives, and its devices share one options object.
 * MonitorFixture joins that audio to a mixer, and its accessors go through monitor(), which throws
 * if there is no controller. KeyedRackProduct borrows its routing and windows from the real rack
 * definition and owns only its keys and layout.
 */
#include "tests/models/MonitorControllerFixture.h"

#include "modules/utility/MultiAudioDeviceManager.h"
#include "products/KivRackProductDefinition.h"
#include "sim/audio/SimAudioDeviceManager.h"
#include "sim/audio/SimCaptureDeviceType.h"

namespace monitortests
{
namespace
{
/** The test-signal capture devices and nothing else: no interface's "ASIO" device. */
class CaptureOnlyDeviceManager : public juce::AudioDeviceManager
{
public:
    explicit CaptureOnlyDeviceManager (std::shared_ptr<const kivsim::SimAudioOptions> o) : options (std::move (o)) {}

    // JUCE calls this to fill the list of device types. The base version, which would add the
    // platform's own types, is deliberately not called, so no real device can be opened. The array
    // takes ownership of the new object.
    void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types) override
    {
        types.add (new kivsim::SimCaptureDeviceType (options));
    }

private:
    std::shared_ptr<const kivsim::SimAudioOptions> options;
};
} // namespace

SimulatedAudio::SimulatedAudio (Asio asio)
    : options (std::make_shared<kivsim::SimAudioOptions>())
{
    // With manual pacing the test decides when audio blocks run. It is set before the factory
    // receives the options.
    options->pacing = kivsim::SimAudioOptions::Pacing::manual;

    if (asio == Asio::present)
        utility::MultiAudioDeviceManager::setDefaultDeviceManagerFactory (kivsim::SimAudioDeviceManager::factory (options));
    else
        utility::MultiAudioDeviceManager::setDefaultDeviceManagerFactory (
            [o = options] { return std::make_unique<CaptureOnlyDeviceManager> (o); });
}

SimulatedAudio::~SimulatedAudio()
{
    // The factory is a static setting. Destroying one SimulatedAudio clears it for all, so two
    // should not overlap.
    utility::MultiAudioDeviceManager::setDefaultDeviceManagerFactory ({});
}

MonitorFixture::MonitorFixture (const std::string& model, const ProductDefinition* definition, SimulatedAudio::Asio asio)
    : audio (asio), mixer (model, definition)
{
    // ADD_FAILURE marks the test as failed but does not leave the constructor, so the test body
    // may still run and then meets the exception in monitor().
    if (mixer.mixer == nullptr || mixer.mixer->getMonitorControllerModel() == nullptr)
        ADD_FAILURE() << "no monitor controller on the simulated " << model;
}

MonitorControllerModel& MonitorFixture::monitor() const
{
    auto* m = mixer.mixer != nullptr ? mixer.mixer->getMonitorControllerModel() : nullptr;
    if (m == nullptr)
        throw std::logic_error ("no monitor controller");
    return *m;
}

// The bytes are passed on exactly as given, so the caller supplies the control's full width, low
// byte first. The three ids are cut to 8 bits: 256 would address 0.
void MonitorFixture::frontPanel (int entity, int selector, int channel, std::vector<uint8_t> bytes) const
{
    EXPECT_EQ (testsupport::SimulatedInterfaces::setControl (mixer.kiv.serial, (uint8_t) entity, (uint8_t) selector,
                                                             (uint8_t) channel, bytes),
               0u)
        << "entity " << entity << ", selector " << selector;
}

// Null when no device is open or the open one is of another class, so callers check the result
// before use.
kivsim::SimAudioDevice* MonitorFixture::captureDevice() const
{
    return dynamic_cast<kivsim::SimAudioDevice*> (monitor().getAudioPath().getCaptureDeviceManager().getCurrentAudioDevice());
}

kivsim::SimAsioDevice* MonitorFixture::playbackDevice() const
{
    return dynamic_cast<kivsim::SimAsioDevice*> (monitor().getAudioPath().getPlaybackDeviceManager().getCurrentAudioDevice());
}

// Builds the saved-state element that juce::AudioDeviceManager reads back. The channel mask is
// binary text with the lowest channel on the right, so "11" switches on the first two inputs.
std::unique_ptr<juce::XmlElement> sineCaptureSetup (double rate, int blockSize)
{
    auto setup = std::make_unique<juce::XmlElement> ("DEVICESETUP");
    setup->setAttribute ("deviceType", kivsim::SimCaptureDeviceType::typeName);
    setup->setAttribute ("audioInputDeviceName", kivsim::SimCaptureDeviceType::sineName);
    setup->setAttribute ("audioDeviceRate", rate);
    setup->setAttribute ("audioDeviceBufferSize", blockSize);
    setup->setAttribute ("audioDeviceInChans", "11");
    return setup;
}

namespace
{
constexpr ProductDefinitionBase::Constants rackConstants {
    "KIV 16", 10, 1, ProductDefinitionBase::SupportPage::supportSite, true, false, false, 8, 2, 2, true, 22, true, true
};
} // namespace

// Empty rows stand for the rack's own layout, so a product without any rows can't be made this
// way.
KeyedRackProduct::KeyedRackProduct (int numKeys, int defaultFunction, bool mode, std::vector<ChannelLayoutEntry> rows)
    : KeyedRackProduct (std::make_unique<Keys> (numKeys, defaultFunction),
                        std::make_unique<Layout> (rows.empty() ? rackRows() : std::move (rows)), mode)
{
}

// The base class is built before the members, so it can't be given keys or layout yet. It gets the
// objects through the parameters k and l instead. Moving a unique_ptr leaves its object at the
// same address, so what the base received still holds once the members own them.
KeyedRackProduct::KeyedRackProduct (std::unique_ptr<Keys> k, std::unique_ptr<Layout> l, bool mode)
    : ProductDefinitionBase (rackConstants,
                             [&k, &l]() -> Parts
                             {
                                 // Static, so that it outlives the lambda and a reference to it
                                 // stays valid.
                                 static const std::vector<Command> noCommands;
                                 const auto& rack = KivRackProductDefinition::instance();
                                 return { *l, rack.getRoutingDefinition(), k.get(), rack.getWindowDescriptors(), noCommands };
                             }()),
      keys (std::move (k)),
      layout (std::move (l)),
      softwareMixerMode (mode)
{
}

// Returns a list of the caller's own, which a test can alter and hand back as rows without
// touching the shared rack definition.
std::vector<ChannelLayoutEntry> KeyedRackProduct::rackRows()
{
    return KivRackProductDefinition::instance().getChannelLayoutDefinition().getEntries();
}
} // namespace monitortests
