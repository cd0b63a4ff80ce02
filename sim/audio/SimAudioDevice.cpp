/*
 * Runs an audio callback in fixed-size blocks, on a thread of its own or on the thread that calls
 * pumpBlock. open settles the format and sizes the buffers, start installs the callback, and
 * processBlock then renders inputs, runs the callback and passes on its outputs under
 * callbackLock. stop joins the thread before it takes the callback away, and close goes through
 * stop. threadLock guards only the flag that ends the thread.
 */
#include "sim/audio/SimAudioDevice.h"

#include <chrono>

namespace kivsim
{
// Null options are replaced by defaults, so the other methods can use options without a check.
SimAudioDevice::SimAudioDevice (const juce::String& deviceName, const juce::String& deviceTypeName,
                                juce::StringArray inputChannelNames, juce::StringArray outputChannelNames,
                                std::shared_ptr<const SimAudioOptions> o, double clockDrift)
    : juce::AudioIODevice (deviceName, deviceTypeName),
      options (o != nullptr ? std::move (o) : std::make_shared<SimAudioOptions>()),
      inputNames (std::move (inputChannelNames)),
      outputNames (std::move (outputChannelNames)),
      drift (clockDrift)
{
}

SimAudioDevice::~SimAudioDevice()
{
    // Subclasses close in their own destructors, while their overrides still exist.
    jassert (! opened);
    stopThread();
}

juce::Array<int> SimAudioDevice::getAvailableBufferSizes()
{
    return { 32, 64, 128, 256, 512, 1024, 2048 };
}

int SimAudioDevice::getDefaultBufferSize()
{
    return 512;
}

juce::String SimAudioDevice::prepareOpen (double& rate, int& bufferSize)
{
    // An unlisted rate falls back to the first one offered and an unlisted block size to the
    // default, so a request for 100 samples opens with 512.
    if (! getAvailableSampleRates().contains (rate))
        rate = getAvailableSampleRates()[0];
    if (! getAvailableBufferSizes().contains (bufferSize))
        bufferSize = getDefaultBufferSize();
    return {};
}

juce::String SimAudioDevice::open (const juce::BigInteger& inputChannels, const juce::BigInteger& outputChannels,
                                   double rate, int bufferSize)
{
    // Ends the device's own thread before the channel sets and buffers it uses are changed.
    close();

    lastError = prepareOpen (rate, bufferSize);
    if (lastError.isNotEmpty())
        return lastError;

    activeInputs = inputChannels;
    // Drops requested channels the device does not have: with 2 inputs and bits 0 to 3 set, the 2
    // bits from bit 2 on are cleared. With no bit set the highest bit is -1, and jmax keeps the
    // count from going negative.
    activeInputs.setRange (inputNames.size(), juce::jmax (0, activeInputs.getHighestBit() + 1 - inputNames.size()), false);
    activeOutputs = outputChannels;
    activeOutputs.setRange (outputNames.size(), juce::jmax (0, activeOutputs.getHighestBit() + 1 - outputNames.size()), false);

    activeOutputIndices.clear();
    for (int ch = 0; ch < outputNames.size(); ++ch)
        if (activeOutputs[ch])
            activeOutputIndices.add (ch);

    sampleRate = rate;
    blockSize = bufferSize;

    {
        const juce::ScopedLock sl (callbackLock);
        // One channel is allocated even when none is active; the callback is still told there are
        // 0.
        inputBuffer.setSize (juce::jmax (1, activeInputs.countNumberOfSetBits()), bufferSize);
        outputBuffer.setSize (juce::jmax (1, activeOutputs.countNumberOfSetBits()), bufferSize);
    }

    blocksProcessed = 0;
    opened = true;
    return {};
}

void SimAudioDevice::close()
{
    stop();

    // The exchange lets closed() run once per successful open, however often close is called.
    if (opened.exchange (false))
        closed();
}

void SimAudioDevice::start (juce::AudioIODeviceCallback* newCallback)
{
    if (! opened || newCallback == nullptr || playing)
        return;

    // The callback prepares before it is installed, so no block can reach it until
    // audioDeviceAboutToStart has returned.
    newCallback->audioDeviceAboutToStart (this);

    {
        const juce::ScopedLock sl (callbackLock);
        callback = newCallback;
    }

    playing = true;

    if (isRealTime())
    {
        {
            // The stop inside open left this flag set; without the reset the new thread would
            // return at its first wait.
            const std::lock_guard<std::mutex> l (threadLock);
            stopRequested = false;
        }
        thread = std::thread ([this] { run(); });
    }
}

void SimAudioDevice::stop()
{
    stopThread();

    juce::AudioIODeviceCallback* old = nullptr;
    {
        const juce::ScopedLock sl (callbackLock);
        std::swap (old, callback);
    }

    playing = false;

    // Called outside callbackLock, and only by the stop that took the callback out, so repeated
    // stops notify it once.
    if (old != nullptr)
        old->audioDeviceStopped();
}

void SimAudioDevice::restart()
{
    // Read before close, which clears it. The callback gets audioDeviceStopped and then
    // audioDeviceAboutToStart; if reopening fails, it stays stopped.
    juce::AudioIODeviceCallback* restartWith = nullptr;
    {
        const juce::ScopedLock sl (callbackLock);
        restartWith = callback;
    }

    const auto inputs = activeInputs, outputs = activeOutputs;
    const double rate = sampleRate;
    const int size = blockSize;

    close();

    if (open (inputs, outputs, rate, size).isEmpty() && restartWith != nullptr)
        start (restartWith);
}

// Must not be called on the device's own thread, which cannot join itself. Setting the flag under
// the lock keeps run from missing the wake-up between its check and its sleep.
void SimAudioDevice::stopThread()
{
    {
        const std::lock_guard<std::mutex> l (threadLock);
        stopRequested = true;
    }
    wake.notify_all();

    if (thread.joinable())
        thread.join();
}

double SimAudioDevice::getBlockDuration() const noexcept
{
    const double rate = sampleRate;
    // 512 samples at 48000 Hz take about 10.667 ms; a drift of 0.001 shortens that to about 10.656
    // ms. The result is 0 before the first successful open.
    return rate > 0 ? blockSize / (rate * (1.0 + drift)) : 0.0;
}

bool SimAudioDevice::pumpBlock()
{
    // A real-time device refuses too, as its blocks come from its own thread.
    if (! playing || isRealTime())
        return false;

    processBlock();
    return true;
}

void SimAudioDevice::run()
{
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration<double> (getBlockDuration());
    const auto startTime = Clock::now();

    for (juce::int64 block = 1;; ++block)
    {
        // Counted from startTime rather than from the last block, so late wake-ups do not add up.
        // After an overrun the due time has passed, and blocks follow at once until the thread has
        // caught up.
        const auto due = startTime + std::chrono::duration_cast<Clock::duration> (period * (double) block);

        {
            std::unique_lock<std::mutex> l (threadLock);
            if (wake.wait_until (l, due, [this] { return stopRequested; }))
                return;
        }

        processBlock();
    }
}

void SimAudioDevice::processBlock()
{
    const juce::ScopedLock sl (callbackLock);

    const int n = blockSize;
    const int numInputs = activeInputs.countNumberOfSetBits();
    const int numOutputs = activeOutputs.countNumberOfSetBits();
    auto* const* inputs = inputBuffer.getArrayOfWritePointers();
    auto* const* outputs = outputBuffer.getArrayOfWritePointers();

    renderInputs (inputs, numInputs, n);

    if (callback != nullptr)
    {
        const juce::AudioIODeviceCallbackContext context {};
        callback->audioDeviceIOCallbackWithContext (inputs, numInputs, outputs, numOutputs, n, context);
    }
    else
    {
        // The buffer may still hold an earlier block, which receiveOutputs would otherwise take
        // again.
        outputBuffer.clear();
    }

    receiveOutputs (outputs, numOutputs, n);
    ++blocksProcessed;
}

void SimAudioDevice::renderInputs (float* const* inputs, int numInputs, int numSamples)
{
    for (int ch = 0; ch < numInputs; ++ch)
        juce::FloatVectorOperations::clear (inputs[ch], numSamples);
}

void SimAudioDevice::receiveOutputs (const float* const*, int, int)
{
}
} // namespace kivsim
