#pragma once

#include "sim/audio/SimAudioOptions.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace kivsim
{
/** A simulated audio device: opens, starts and stops like a real one and calls its
    callback with blocks of the current size, either from a thread of its own paced by
    block size, sample rate and clock drift, or only when pumped by hand.
    Subclasses make the input samples and take the output samples. */
class SimAudioDevice : public juce::AudioIODevice
{
public:
    SimAudioDevice (const juce::String& deviceName, const juce::String& deviceTypeName,
                    juce::StringArray inputChannelNames, juce::StringArray outputChannelNames,
                    std::shared_ptr<const SimAudioOptions> options, double clockDrift);
    ~SimAudioDevice() override;

    juce::StringArray getOutputChannelNames() override { return outputNames; }
    juce::StringArray getInputChannelNames() override { return inputNames; }
    juce::Array<int> getAvailableBufferSizes() override;
    int getDefaultBufferSize() override;

    juce::String open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                       double sampleRate, int bufferSizeSamples) override;
    void close() override;
    bool isOpen() override { return opened; }
    void start (juce::AudioIODeviceCallback*) override;
    void stop() override;
    bool isPlaying() override { return playing; }
    juce::String getLastError() override { return lastError; }

    int getCurrentBufferSizeSamples() override { return blockSize; }
    double getCurrentSampleRate() override { return sampleRate; }
    int getCurrentBitDepth() override { return 32; }
    juce::BigInteger getActiveOutputChannels() const override { return activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return activeInputs; }
    int getOutputLatencyInSamples() override { return 0; }
    int getInputLatencyInSamples() override { return 0; }

    /** Manual pacing: runs one block on the calling thread; false when not playing. */
    bool pumpBlock();

    /** Wall-clock seconds one block takes, the clock drift included. */
    double getBlockDuration() const noexcept;
    juce::int64 getBlocksProcessed() const noexcept { return blocksProcessed; }
    bool isRealTime() const noexcept { return options->pacing == SimAudioOptions::Pacing::realTime; }

protected:
    /** Checks that the device can open and may change the rate and block size it runs
        at; returns an error text, empty on success. */
    virtual juce::String prepareOpen (double& rate, int& bufferSize);
    virtual void closed() {}
    /** Fills the active inputs (one array per active input channel). */
    virtual void renderInputs (float* const* inputs, int numInputs, int numSamples);
    /** Takes what the callback left in the active outputs. */
    virtual void receiveOutputs (const float* const* outputs, int numOutputs, int numSamples);

    /** Closes and opens again with the same channels and block size and restarts the
        callback, as a driver's reset request does (e.g. after its rate changed). */
    void restart();

    /** Device channel numbers of the active output channels, in callback order. */
    const juce::Array<int>& getActiveOutputIndices() const noexcept { return activeOutputIndices; }

    const std::shared_ptr<const SimAudioOptions> options;

private:
    void processBlock();
    void run();
    void stopThread();

    juce::StringArray inputNames, outputNames;
    const double drift;

    std::atomic<bool> opened { false }, playing { false };
    juce::String lastError;
    std::atomic<double> sampleRate { 0 };
    std::atomic<int> blockSize { 0 };
    juce::BigInteger activeInputs, activeOutputs;
    juce::Array<int> activeOutputIndices;

    juce::CriticalSection callbackLock; // the callback and the block buffers
    juce::AudioIODeviceCallback* callback = nullptr;
    juce::AudioBuffer<float> inputBuffer, outputBuffer;
    std::atomic<juce::int64> blocksProcessed { 0 };

    std::thread thread;
    std::mutex threadLock;
    std::condition_variable wake;
    bool stopRequested = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SimAudioDevice)
};
} // namespace kivsim
