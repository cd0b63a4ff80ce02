#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <functional>

namespace utility
{
/** The capture side of the capture-and-replay path: the capture device's callback writes
    its inputs into a FIFO, and the playback side reads them back as an audio source.

    The writer (the capture device's thread) holds the FIFO lock for its whole write; the
    reader (the playback device's thread) holds it for its copy, so a writer that runs
    ahead can never move the read position under a copy in progress. A full FIFO drops
    its oldest samples; a reader that finds too few samples gets silence. */
class CaptureAudioSource : public juce::AudioSource,
                           public juce::AudioIODeviceCallback
{
public:
    using RateCallback = std::function<void (double newInputRate)>;

    CaptureAudioSource();
    ~CaptureAudioSource() override;

    /** Called with the capture device's sample rate whenever it starts. Set it while no
        capture device runs. */
    void setRateCallback (RateCallback callback);

    // juce::AudioSource (the reader)
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;
    void getNextAudioBlock (const juce::AudioSourceChannelInfo&) override;

    // juce::AudioIODeviceCallback (the writer)
    void audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs,
                                           float* const* outputs, int numOutputs, int numSamples,
                                           const juce::AudioIODeviceCallbackContext&) override;
    void audioDeviceAboutToStart (juce::AudioIODevice*) override;
    void audioDeviceStopped() override;
    void audioDeviceError (const juce::String& errorMessage) override;

    bool isRunning() const noexcept { return running; }
    int getNumInputs() const noexcept { return inputCount; }
    /** The capture device's buffer size; 0 until it first starts. */
    int getCaptureBlockSize() const noexcept { return captureBlockSize; }
    /** The FIFO size in samples that the capture device's next start uses. */
    int getCapacity() const noexcept { return capacity; }
    /** The FIFO size in use. */
    int getFifoSize() const;
    /** Samples written and not yet read. */
    int getNumReady() const;

    /** The FIFO size that lets a reader of blocks of readerBlock samples keep up with a
        writer of blocks of captureBlock samples. */
    static int capacityFor (int readerBlock, int captureBlock) noexcept;

    static constexpr int initialCapacity = 2048;

private:
    RateCallback rateCallback;

    std::atomic<bool> running { false };
    std::atomic<int> inputCount { 0 };
    std::atomic<int> captureBlockSize { 0 };
    std::atomic<int> capacity { initialCapacity };
    std::atomic<int> pendingReaderBlock { 0 }; // a reader block size seen before the first start

    mutable juce::SpinLock fifoLock;
    juce::AbstractFifo fifo { initialCapacity };
    juce::AudioBuffer<float> ring;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CaptureAudioSource)
};
} // namespace utility
