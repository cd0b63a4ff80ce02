#pragma once

#include "modules/utility/CaptureAudioSource.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>
#include <memory>

namespace utility
{
/** Joins two audio devices that run on different clocks: audio from the capture
    device's inputs goes through a FIFO (CaptureAudioSource), is resampled to the playback
    device's rate and played on the playback device. Each side has its own device
    manager; the state of both is saved half a second after the capture side's sample
    rate last changed.

    Message thread only, except the audio callbacks. */
class MultiAudioDeviceManager : public juce::AudioSource,
                                private juce::Timer
{
public:
    /** Makes one side's device manager; the seam through which other device types than
        the platform's own are offered. */
    using DeviceManagerFactory = std::function<std::unique_ptr<juce::AudioDeviceManager>()>;

    /** Both managers come from the process-wide default factory. */
    MultiAudioDeviceManager();
    explicit MultiAudioDeviceManager (const DeviceManagerFactory& factory);
    ~MultiAudioDeviceManager() override;

    /** The factory used by managers created without one; an empty function restores
        plain juce::AudioDeviceManagers. */
    static void setDefaultDeviceManagerFactory (DeviceManagerFactory factory);
    static std::unique_ptr<juce::AudioDeviceManager> createDefaultDeviceManager();

    /** Opens the playback side (when playbackOutputs is not 0) on the given state, then
        the capture side (when captureInputs is not 0) on its state, falling back to the
        default input device, and joins them. Returns the error text, empty on success;
        a playback side that opens no device is a failure too. A failed side is left as
        it is: close() tidies up. */
    juce::String initialise (int captureInputs, int playbackOutputs,
                             const juce::XmlElement* captureState, const juce::XmlElement* playbackState);

    /** Detaches the player, closes the playback device, then the capture device. */
    void close();

    /** True while the playback device is open and plays the captured audio. */
    bool isPlaying() const;

    juce::AudioDeviceManager& getCaptureDeviceManager() noexcept { return *captureManager; }
    juce::AudioDeviceManager& getPlaybackDeviceManager() noexcept { return *playbackManager; }

    /** A copy of the saved capture / playback state, or null when none is saved. A state
        handed to initialise counts as saved until the devices' own state replaces it. */
    std::unique_ptr<juce::XmlElement> createCaptureStateXml() const;
    std::unique_ptr<juce::XmlElement> createPlaybackStateXml() const;

    double getInputSampleRate() const;
    double getOutputSampleRate() const;
    CaptureAudioSource& getCaptureSource() noexcept { return captureSource; }

    /** The first output device of the type whose name contains the text (the type is
        scanned again first), or an empty string. */
    static juce::String findOutputDevice (juce::AudioDeviceManager& manager, const juce::String& typeName,
                                          const juce::String& nameContains);

    /** A "DEVICESETUP" element that opens one output channel of a device: the channel
        mask as channelBits binary digits, most significant first. Null for a channel
        outside the mask. */
    static std::unique_ptr<juce::XmlElement> createSingleOutputSetup (const juce::String& typeName,
                                                                      const juce::String& deviceName,
                                                                      int outputChannel, int channelBits = 16);

    // juce::AudioSource: the playback side's view of the resampled capture.
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;
    void getNextAudioBlock (const juce::AudioSourceChannelInfo&) override;

    static constexpr int settleMilliseconds = 500;

private:
    void inputRateChanged (double rate);
    void updateResamplingRatio();
    void timerCallback() override;

    std::unique_ptr<juce::AudioDeviceManager> captureManager, playbackManager;

    mutable juce::SpinLock inputRateLock, outputRateLock; // taken output first, then input
    double inputRate = 0, outputRate = 0;

    CaptureAudioSource captureSource;
    juce::ResamplingAudioSource resampler { &captureSource, false, 2 };
    juce::AudioSourcePlayer player;

    std::unique_ptr<juce::XmlElement> savedCaptureState, savedPlaybackState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiAudioDeviceManager)
};
} // namespace utility
