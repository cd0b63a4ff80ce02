/*
 * Sets up and drives one capture-to-playback path on simulated devices. A test plugs an interface,
 * which fixes its rate and ASIO buffer size, then opens the path, then advances both devices
 * together with playFor() and gets back what the playback side recorded. The options object is
 * shared with the device factory, and serial ties later rate changes to the plugged interface.
 */
#include "tests/modules/AudioPathFixture.h"

#include "sim/KivSimDriverApi.h"
#include "sim/audio/SimCaptureDeviceType.h"
#include "sim/audio/SimDriverConnection.h"

AudioPathFixture::AudioPathFixture()
    : options (std::make_shared<kivsim::SimAudioOptions>())
{
    options->pacing = kivsim::SimAudioOptions::Pacing::manual;
}

AudioPathFixture::~AudioPathFixture()
{
    // Members declared after path (the clock and its device list) would otherwise be destroyed
    // before it; the reset makes the path go first, while the simulated interface is still
    // plugged.
    path.reset();
}

void AudioPathFixture::plugInterface (const std::string& model, double rate, int asioBufferSize)
{
    serial = sim.plug (model);
    // A fatal failure leaves only this function: the rate and buffer size stay unset and the test
    // body goes on.
    ASSERT_FALSE (serial.empty());
    setInterfaceRate (rate);
    setAsioBufferSize (asioBufferSize);
}

void AudioPathFixture::makePath()
{
    path = std::make_unique<utility::MultiAudioDeviceManager> (kivsim::SimAudioDeviceManager::factory (options));
}

std::unique_ptr<juce::XmlElement> AudioPathFixture::captureSetup (const juce::String& device, double rate, int blockSize)
{
    auto setup = std::make_unique<juce::XmlElement> ("DEVICESETUP");
    setup->setAttribute ("deviceType", kivsim::SimCaptureDeviceType::typeName);
    setup->setAttribute ("audioInputDeviceName", device);
    setup->setAttribute ("audioDeviceRate", rate);
    setup->setAttribute ("audioDeviceBufferSize", blockSize);
    // A bit mask in base 2: input channels 0 and 1.
    setup->setAttribute ("audioDeviceInChans", "11");
    return setup;
}

std::unique_ptr<juce::XmlElement> AudioPathFixture::playbackSetup (int channel)
{
    // Needs an existing path, which is why open() makes one before it asks for this element.
    auto name = utility::MultiAudioDeviceManager::findOutputDevice (path->getPlaybackDeviceManager(), "ASIO", "Tessmar");
    return utility::MultiAudioDeviceManager::createSingleOutputSetup ("ASIO", name.isEmpty() ? "Tessmar KIV 16" : name, channel);
}

juce::String AudioPathFixture::open (int channel, double captureRate, int captureBlock)
{
    // A path that was closed is kept and initialised again, so a reopen goes through the same
    // managers.
    if (path == nullptr)
        makePath();

    const auto capture = captureSetup ("Test Sine", captureRate, captureBlock);
    const auto playback = playbackSetup (channel);
    return path->initialise (2, 2, capture.get(), playback.get());
}

kivsim::SimAudioDevice* AudioPathFixture::captureDevice()
{
    return dynamic_cast<kivsim::SimAudioDevice*> (path->getCaptureDeviceManager().getCurrentAudioDevice());
}

kivsim::SimAsioDevice* AudioPathFixture::playbackDevice()
{
    return dynamic_cast<kivsim::SimAsioDevice*> (path->getPlaybackDeviceManager().getCurrentAudioDevice());
}

std::vector<float> AudioPathFixture::playFor (double seconds, int channel)
{
    std::vector<kivsim::SimAudioDevice*> devices { captureDevice(), playbackDevice() };
    if (devices[0] == nullptr || devices[1] == nullptr)
    {
        // ASSERT macros cannot be used in a function that returns a value, hence a recorded
        // failure and an empty result.
        ADD_FAILURE() << "the path has no devices";
        return {};
    }

    // Reopening can replace the device objects, so the clock is rebuilt when either pointer
    // differs; otherwise repeated calls advance the same clock.
    if (clock == nullptr || devices != clockDevices)
    {
        clock = std::make_unique<kivsim::SimAudioClock> (devices);
        clockDevices = devices;
    }

    clock->advance (seconds);
    return devices[1] == nullptr ? std::vector<float>() : playbackDevice()->getRecording (channel);
}

void AudioPathFixture::setInterfaceRate (double rate)
{
    kivsim::SimDriverConnection connection (serial);
    ASSERT_TRUE (connection.setSampleRate (rate));
}

void AudioPathFixture::setAsioBufferSize (int size)
{
    TUsbAudioAsioInstanceInfo info {};
    // The instance at index 0 is looked up first because the setter wants its id; both calls give
    // 0 on success.
    ASSERT_EQ (TUSBAUDIO_GetASIOInstanceInfo (0, &info), 0u);
    ASSERT_EQ (TUSBAUDIO_SetASIOBufferPreferredSize (0, info.instanceId, (uint32_t) size, 0), 0u);
}
