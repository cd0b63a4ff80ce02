/*
 * Carries audio from a capture device to a reader that pulls blocks as a JUCE audio source,
 * through a FIFO whose indices address a multichannel ring buffer. The device callback writes and
 * getNextAudioBlock reads, possibly on different threads, so one spin lock covers indices and
 * samples together. When the reader lags, the oldest samples are dropped; when the writer lags,
 * the reader gets a whole block of silence. The capacity depends on both block sizes, which may
 * become known in either order, and is applied when the device starts.
 */
#include "modules/utility/CaptureAudioSource.h"

#include "platform/DebugOutput.h"

namespace utility
{
namespace
{
void debugLine (const juce::String& line)
{
    platform::DebugOutput::write (line.toStdString());
}
} // namespace

CaptureAudioSource::CaptureAudioSource() = default;
CaptureAudioSource::~CaptureAudioSource() = default;

void CaptureAudioSource::setRateCallback (RateCallback callback)
{
    rateCallback = std::move (callback);
}

// Rounds the reader block up to whole capture blocks, adds the smaller of the two, and keeps at
// least three capture blocks. Reader 1024 with capture 256 gives 1024 + 256 = 1280; reader 64
// gives 256 + 64 = 320, raised to 768.
int CaptureAudioSource::capacityFor (int readerBlock, int captureBlock) noexcept
{
    const int c = juce::jmax (1, captureBlock);
    const int b = juce::jmax (0, readerBlock);
    const int rounded = (b + c - 1) / c * c;
    return juce::jmax (rounded + juce::jmin (b, c), 3 * c);
}

void CaptureAudioSource::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    debugLine ("CaptureAudioSource::prepareToPlay (" + juce::String (samplesPerBlockExpected) + " " + juce::String (sampleRate));

    const int c = captureBlockSize;
    if (c <= 0)
    {
        // The capture block size is not known yet: the capacity follows at the first start.
        pendingReaderBlock = samplesPerBlockExpected;
        return;
    }

    // Only the number is stored; the FIFO and the ring take it at the next
    // audioDeviceAboutToStart.
    capacity = capacityFor (samplesPerBlockExpected, c);
}

void CaptureAudioSource::releaseResources()
{
    debugLine ("CaptureAudioSource::releaseResources");
}

void CaptureAudioSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    auto& block = *info.buffer;
    const int n = info.numSamples;
    int channelsCopied = -1;

    {
        const juce::SpinLock::ScopedLockType lock (fifoLock);

        // A read is all or nothing: with too few samples the FIFO is left alone and channelsCopied
        // stays -1, which selects silence below.
        if (n > 0 && fifo.getNumReady() >= n)
        {
            int start1, size1, start2, size2;
            fifo.prepareToRead (n, start1, size1, start2, size2);

            if (size1 + size2 >= n)
            {
                channelsCopied = juce::jmin (block.getNumChannels(), ring.getNumChannels());

                for (int ch = 0; ch < channelsCopied; ++ch)
                {
                    // The second part is used when the read wraps: with 768 slots, 256 samples
                    // from slot 700 split into 68 and 188.
                    block.copyFrom (ch, info.startSample, ring, ch, start1, size1);
                    if (size2 > 0)
                        block.copyFrom (ch, info.startSample + size1, ring, ch, start2, size2);
                }

                fifo.finishedRead (size1 + size2);
            }
        }
    }

    if (channelsCopied < 0)
    {
        info.clearActiveBufferRegion();
        return;
    }

    for (int ch = channelsCopied; ch < block.getNumChannels(); ++ch)
        block.clear (ch, info.startSample, n);
}

void CaptureAudioSource::audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs,
                                                           float* const* outputs, int numOutputs, int numSamples,
                                                           const juce::AudioIODeviceCallbackContext&)
{
    // A capture device opened with outputs would otherwise play whatever its buffers held.
    for (int ch = 0; ch < numOutputs; ++ch)
        if (outputs[ch] != nullptr)
            juce::FloatVectorOperations::clear (outputs[ch], numSamples);

    if (inputs == nullptr || numInputs <= 0 || numSamples <= 0)
        return;

    const juce::SpinLock::ScopedLockType lock (fifoLock);

    int start1, size1, start2, size2;

    // Discarding old samples moves the read position from the writing side, which needs the lock.
    // With 768 slots and 512 ready, 255 are free, so a block of 256 first drops the oldest 256.
    if (fifo.getFreeSpace() < numSamples)
    {
        fifo.prepareToRead (numSamples, start1, size1, start2, size2);
        fifo.finishedRead (size1 + size2);
    }

    fifo.prepareToWrite (numSamples, start1, size1, start2, size2);

    if (size1 + size2 < numSamples)
        return; // a block larger than the whole FIFO

    const int channels = juce::jmin (numInputs, ring.getNumChannels());

    for (int ch = 0; ch < channels; ++ch)
    {
        // Silence has to be written here, or the reader would hear samples left from an earlier
        // pass round the ring.
        if (inputs[ch] == nullptr)
        {
            ring.clear (ch, start1, size1);
            if (size2 > 0)
                ring.clear (ch, start2, size2);
            continue;
        }

        juce::FloatVectorOperations::copy (ring.getWritePointer (ch, start1), inputs[ch], size1);
        if (size2 > 0)
            juce::FloatVectorOperations::copy (ring.getWritePointer (ch, start2), inputs[ch] + size1, size2);
    }

    // JUCE copies a buffer flagged as clear as silence, so the flag must be off before the samples
    // count as ready.
    ring.setNotClear();
    fifo.finishedWrite (size1 + size2);
}

void CaptureAudioSource::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    const int blockSize = device->getCurrentBufferSizeSamples();
    const int inputs = device->getActiveInputChannels().countNumberOfSetBits();
    const double rate = device->getCurrentSampleRate();

    debugLine ("audioDeviceAboutToStart inputs " + juce::String (inputs) + " bufferSize = " + juce::String (blockSize)
               + " Sample Rate = " + juce::String (rate));

    captureBlockSize = blockSize;
    inputCount = inputs;
    running = true;

    // The exchange consumes the waiting reader block, so a later restart does not apply it again.
    if (const int readerBlock = pendingReaderBlock.exchange (0); readerBlock > 0)
        capacity = capacityFor (readerBlock, blockSize);

    // A restart with a larger capture block raises an older capacity: 768 becomes 1536 for blocks
    // of 512.
    capacity = juce::jmax (capacity.load(), 3 * blockSize);

    {
        // FIFO and ring change size under one lock so that no index can point past the ring.
        // Setting the total size also empties the FIFO.
        const juce::SpinLock::ScopedLockType lock (fifoLock);
        fifo.setTotalSize (capacity);
        ring.setSize (inputs, capacity, true, true, true);
    }

    // Called after the lock is released, since the spin lock is not re-entrant and the callback
    // may call getFifoSize or getNumReady.
    if (rateCallback)
        rateCallback (rate);
}

void CaptureAudioSource::audioDeviceStopped()
{
    // The FIFO keeps its samples, so the reader can still drain them after the stop.
    running = false;
    debugLine ("audioDeviceStopped");
}

void CaptureAudioSource::audioDeviceError (const juce::String& errorMessage)
{
    debugLine (errorMessage);
}

int CaptureAudioSource::getFifoSize() const
{
    const juce::SpinLock::ScopedLockType lock (fifoLock);
    return fifo.getTotalSize();
}

int CaptureAudioSource::getNumReady() const
{
    const juce::SpinLock::ScopedLockType lock (fifoLock);
    return fifo.getNumReady();
}
} // namespace utility
