/*
 * Carries live audio from one device to another by running two juce::AudioDeviceManagers and
 * resampling between them. The playback device drives the flow: player pulls from this object,
 * which pulls from resampler, which pulls from captureSource, attached to the capture manager.
 * Each side's sample rate is stored under its own lock, and a change on either side updates the
 * resampling ratio. initialise() opens playback, then capture, and attaches this object to the
 * player last; close() begins by detaching it. A timer saves both device states once the capture
 * rate has settled.
 */
#include "modules/utility/MultiAudioDeviceManager.h"

#include "platform/DebugOutput.h"
#include "platform/NumberText.h"

#include <cmath>

#include <mutex>

namespace utility
{
namespace
{
void debugLine (const juce::String& line)
{
    platform::DebugOutput::write (line.toStdString());
}

// Guards defaultFactory(); both functions that touch it hold this lock.
std::mutex factoryLock;

/** A copy of a stored device state whose numbers the framework's reader takes safely: a rate
    or block size that platform::NumberText refuses (or a rate that is not finite) is left out,
    a block size beyond an int saturates. */
std::unique_ptr<juce::XmlElement> readableState (const juce::XmlElement* state)
{
    if (state == nullptr)
        return nullptr;

    auto copy = std::make_unique<juce::XmlElement> (*state);
    if (copy->hasAttribute ("audioDeviceRate"))
    {
        const auto rate = platform::NumberText::toDouble (copy->getStringAttribute ("audioDeviceRate"));
        // A missing rate reads as 0, which leaves the choice of rate to the framework.
        if (! rate.has_value() || ! std::isfinite (*rate))
            copy->removeAttribute ("audioDeviceRate");
    }

    if (copy->hasAttribute ("audioDeviceBufferSize"))
    {
        if (const auto size = platform::NumberText::toInt (copy->getStringAttribute ("audioDeviceBufferSize")))
            copy->setAttribute ("audioDeviceBufferSize", *size);
        else
            copy->removeAttribute ("audioDeviceBufferSize");
    }
    return copy;
}

MultiAudioDeviceManager::DeviceManagerFactory& defaultFactory()
{
    static MultiAudioDeviceManager::DeviceManagerFactory factory;
    return factory;
}

std::unique_ptr<juce::AudioDeviceManager> make (const MultiAudioDeviceManager::DeviceManagerFactory& factory)
{
    // An empty factory and one that returns null both end in a plain manager, so the result is
    // never null and the class can use its managers without checks.
    if (factory)
        if (auto manager = factory())
            return manager;

    return std::make_unique<juce::AudioDeviceManager>();
}

std::unique_ptr<juce::XmlElement> copyOf (const std::unique_ptr<juce::XmlElement>& element)
{
    return element != nullptr ? std::make_unique<juce::XmlElement> (*element) : nullptr;
}
} // namespace

void MultiAudioDeviceManager::setDefaultDeviceManagerFactory (DeviceManagerFactory factory)
{
    const std::lock_guard<std::mutex> l (factoryLock);
    defaultFactory() = std::move (factory);
}

std::unique_ptr<juce::AudioDeviceManager> MultiAudioDeviceManager::createDefaultDeviceManager()
{
    DeviceManagerFactory factory;
    {
        const std::lock_guard<std::mutex> l (factoryLock);
        // Copied under the lock but called after its release, so a factory may itself call
        // setDefaultDeviceManagerFactory without a deadlock on this non-recursive mutex.
        factory = defaultFactory();
    }
    return make (factory);
}

MultiAudioDeviceManager::MultiAudioDeviceManager()
    : captureManager (createDefaultDeviceManager()),
      playbackManager (createDefaultDeviceManager())
{
}

// The factory is called once for each side, capture first, and must return a separate manager each
// time.
MultiAudioDeviceManager::MultiAudioDeviceManager (const DeviceManagerFactory& factory)
    : captureManager (make (factory)),
      playbackManager (make (factory))
{
}

MultiAudioDeviceManager::~MultiAudioDeviceManager()
{
    // The managers are declared first and so destroyed last, after player and captureSource.
    // close() must therefore detach both callbacks here, or the managers would still point to
    // destroyed objects. The rate callback goes as well because it captures this.
    stopTimer();
    close();
    captureSource.setRateCallback ({});
}

juce::String MultiAudioDeviceManager::initialise (int captureInputs, int playbackOutputs,
                                                  const juce::XmlElement* captureState,
                                                  const juce::XmlElement* playbackState)
{
    // Saved as handed in, before readableState() drops or changes any number, so the saved state
    // keeps the original text until timerCallback() replaces it.
    if (captureState != nullptr)
        savedCaptureState = std::make_unique<juce::XmlElement> (*captureState);
    if (playbackState != nullptr)
        savedPlaybackState = std::make_unique<juce::XmlElement> (*playbackState);

    if (playbackOutputs != 0)
    {
        playbackManager->addAudioCallback (&player);
        auto error = playbackManager->initialise (0, playbackOutputs, readableState (playbackState).get(), false);

        // Without the fallback to a default device, the manager can report no error and still have
        // nothing open. The capture side has no such check, so an input side that opens no device
        // without an error counts as success.
        if (error.isEmpty() && playbackManager->getCurrentAudioDevice() == nullptr)
            error = "No playback device";

        if (error.isNotEmpty())
        {
            debugLine (error);
            return error;
        }
    }

    if (captureInputs != 0)
    {
        // Set before the device opens, so that the first rate is not missed.
        captureSource.setRateCallback ([this] (double rate) { inputRateChanged (rate); });
        captureManager->addAudioCallback (&captureSource);
        const auto error = captureManager->initialise (captureInputs, 0, readableState (captureState).get(), true);

        if (error.isNotEmpty())
        {
            debugLine (error);
            return error;
        }
    }

    // Attached last, when the sides asked for are open. With the playback device running,
    // setSource calls prepareToPlay at once, which sets the output rate and restarts the capture
    // side.
    player.setSource (this);
    return {};
}

void MultiAudioDeviceManager::close()
{
    // Taking the source away first makes the player stop pulling from the resampler and release it
    // before either device closes.
    player.setSource (nullptr);
    playbackManager->removeAudioCallback (&player);
    playbackManager->closeAudioDevice();
    captureManager->removeAudioCallback (&captureSource);
    captureManager->closeAudioDevice();
}

bool MultiAudioDeviceManager::isPlaying() const
{
    auto* device = playbackManager->getCurrentAudioDevice();
    // The source check matters after a failed initialise(): the playback device may be running
    // while the player has no source.
    return device != nullptr && device->isPlaying() && player.getCurrentSource() == this;
}

std::unique_ptr<juce::XmlElement> MultiAudioDeviceManager::createCaptureStateXml() const
{
    return copyOf (savedCaptureState);
}

std::unique_ptr<juce::XmlElement> MultiAudioDeviceManager::createPlaybackStateXml() const
{
    return copyOf (savedPlaybackState);
}

double MultiAudioDeviceManager::getInputSampleRate() const
{
    const juce::SpinLock::ScopedLockType l (inputRateLock);
    return inputRate;
}

double MultiAudioDeviceManager::getOutputSampleRate() const
{
    const juce::SpinLock::ScopedLockType l (outputRateLock);
    return outputRate;
}

juce::String MultiAudioDeviceManager::findOutputDevice (juce::AudioDeviceManager& manager, const juce::String& typeName,
                                                       const juce::String& nameContains)
{
    for (auto* type : manager.getAvailableDeviceTypes())
    {
        if (type->getTypeName() != typeName)
            continue;

        // Device names come from the last scan, so a device connected since then would otherwise
        // be missed.
        type->scanForDevices();

        for (auto& name : type->getDeviceNames (false))
            if (name.contains (nameContains))
                return name;
    }

    return {};
}

std::unique_ptr<juce::XmlElement> MultiAudioDeviceManager::createSingleOutputSetup (const juce::String& typeName,
                                                                                    const juce::String& deviceName,
                                                                                    int outputChannel, int channelBits)
{
    if (outputChannel < 0 || outputChannel >= channelBits)
        return nullptr;

    juce::String mask;
    // Runs from the highest bit down, since the mask is read as a binary number: channel 1 of 4
    // bits gives "0010".
    for (int bit = channelBits; --bit >= 0;)
        mask << (bit == outputChannel ? "1" : "0");

    auto setup = std::make_unique<juce::XmlElement> ("DEVICESETUP");
    setup->setAttribute ("deviceType", typeName);
    setup->setAttribute ("audioOutputDeviceName", deviceName);
    setup->setAttribute ("audioDeviceOutChans", mask);
    return setup;
}

void MultiAudioDeviceManager::updateResamplingRatio()
{
    // The ratio is input samples used per output sample: 96000 into 48000 gives 2, 44100 into
    // 48000 gives 0.91875. Both locks are held so that the two rates belong together.
    const juce::SpinLock::ScopedLockType outputLock (outputRateLock);
    const juce::SpinLock::ScopedLockType inputLock (inputRateLock);

    // Until both devices have run there is no ratio to set.
    if (inputRate > 0 && outputRate > 0)
        resampler.setResamplingRatio (inputRate / outputRate);
}

void MultiAudioDeviceManager::inputRateChanged (double rate)
{
    {
        const juce::SpinLock::ScopedLockType l (inputRateLock);
        inputRate = rate;
    }

    // The block above has already released inputRateLock. updateResamplingRatio takes it again,
    // and a SpinLock is not re-entrant, so calling it inside the block would hang.
    updateResamplingRatio();
    debugLine ("new input sample rate = " + juce::String (rate));

    // Each new rate restarts the wait, so a burst of changes leads to one save: changes at 0 and
    // 300 ms save at about 800 ms.
    stopTimer();
    startTimer (settleMilliseconds);
}

void MultiAudioDeviceManager::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    {
        const juce::SpinLock::ScopedLockType l (outputRateLock);
        outputRate = sampleRate;
    }

    debugLine ("new playback sample rate = " + juce::String (sampleRate));
    // Must come before the resampler is prepared, because it scales the block size and rate for
    // its input by the current ratio: 512 samples at ratio 2 prepare captureSource for 1024.
    updateResamplingRatio();
    resampler.prepareToPlay (samplesPerBlockExpected, sampleRate);

    // Start the capture side again, so that it takes the new FIFO capacity.
    const auto setup = captureManager->getAudioDeviceSetup();
    // restartLastAudioDevice needs a device name in the setup, and a capture side that was never
    // opened has none. The device is closed first because the restart does nothing while one is
    // open.
    if (setup.inputDeviceName.isNotEmpty() || setup.outputDeviceName.isNotEmpty())
    {
        captureManager->closeAudioDevice();
        captureManager->restartLastAudioDevice();
    }
}

void MultiAudioDeviceManager::releaseResources()
{
    resampler.releaseResources();
}

void MultiAudioDeviceManager::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    // Runs on the playback device's audio thread, so nothing added here may block or allocate.
    resampler.getNextAudioBlock (info);
}

void MultiAudioDeviceManager::timerCallback()
{
    // Makes the timer fire once per settled change; the next inputRateChanged starts it again.
    stopTimer();

    // A manager that never opened a device has no state: keep the one handed in.
    if (auto state = captureManager->createStateXml())
        savedCaptureState = std::move (state);
    if (auto state = playbackManager->createStateXml())
        savedPlaybackState = std::move (state);
}
} // namespace utility
