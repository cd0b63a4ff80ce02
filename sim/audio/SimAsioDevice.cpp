/*
 * Offers one simulated interface's playback channels as a JUCE output device and records what is
 * played to them. SimDriverConnection supplies the interface's rate and the ASIO buffer sizes, and
 * prepareOpen fits each open request to them. While playing, receiveOutputs appends blocks to the
 * recordings under recordLock, which the reading and clearing methods also take. A timer compares
 * the interface's rate with the running one and restarts the device when they differ.
 */
#include "sim/audio/SimAsioDevice.h"

#include "sim/audio/SimAsioDeviceType.h"

namespace kivsim
{
namespace
{
juce::StringArray channelNames (int count)
{
    juce::StringArray names;
    for (int ch = 0; ch < count; ++ch)
        names.add ("Playback " + juce::String (ch + 1));
    return names;
}
} // namespace

SimAsioDevice::SimAsioDevice (const juce::String& deviceName, const std::string& s, int numChannels,
                              std::shared_ptr<const SimAudioOptions> o)
    : SimAudioDevice (deviceName, SimAsioDeviceType::typeName, {}, channelNames (numChannels), o,
                      o != nullptr ? o->playbackClockDrift : 0.0),
      serial (s),
      connection (s),
      recordings ((size_t) juce::jmax (0, numChannels))
{
    startTimer (rateCheckMilliseconds);
}

SimAsioDevice::~SimAsioDevice()
{
    // The timer stops first so that no callback can restart the device after close(). Closing
    // here, not in a base destructor, happens while recordings and the receiveOutputs override
    // still exist.
    stopTimer();
    close();
}

juce::Array<double> SimAsioDevice::getAvailableSampleRates()
{
    const double rate = connection.getSampleRate();
    if (rate > 0)
        return { rate };
    return {};
}

juce::Array<int> SimAsioDevice::getAvailableBufferSizes()
{
    auto sizes = SimDriverConnection::getAsioBufferSizes();
    return sizes.isEmpty() ? SimAudioDevice::getAvailableBufferSizes() : sizes;
}

int SimAsioDevice::getDefaultBufferSize()
{
    const int size = SimDriverConnection::getAsioBufferSize();
    return size > 0 ? size : SimAudioDevice::getDefaultBufferSize();
}

juce::String SimAsioDevice::prepareOpen (double& rate, int& bufferSize)
{
    if (! connection.isOpen())
        return getName() + " is not connected";

    // The caller's rate is overwritten, not checked: the interface decides it.
    rate = connection.getSampleRate();
    if (rate <= 0)
        return getName() + ": the sample rate cannot be read";

    // An unlisted buffer size is replaced by the default instead of failing the open.
    if (! getAvailableBufferSizes().contains (bufferSize))
        bufferSize = getDefaultBufferSize();

    return {};
}

void SimAsioDevice::receiveOutputs (const float* const* outputs, int numOutputs, int numSamples)
{
    const std::lock_guard<std::mutex> l (recordLock);
    const auto& active = getActiveOutputIndices();

    for (size_t ch = 0; ch < recordings.size(); ++ch)
    {
        auto& recording = recordings[ch];
        // With a limit of 1000 and 900 samples stored, a block of 256 adds only 100; a full
        // channel is skipped.
        const int n = juce::jmin (numSamples, options->recordLimitSamples - (int) recording.size());
        if (n <= 0)
            continue;

        // outputs holds active channels only: with 0 and 2 active, channel 2 reads outputs[1], and
        // channel 1 gets zeros to stay aligned in time.
        const int slot = active.indexOf ((int) ch);
        if (slot >= 0 && slot < numOutputs)
            recording.insert (recording.end(), outputs[slot], outputs[slot] + n);
        else
            recording.insert (recording.end(), (size_t) n, 0.0f);
    }
}

std::vector<float> SimAsioDevice::getRecording (int channel) const
{
    const std::lock_guard<std::mutex> l (recordLock);
    return juce::isPositiveAndBelow (channel, (int) recordings.size()) ? recordings[(size_t) channel] : std::vector<float>();
}

size_t SimAsioDevice::getRecordedLength (int channel) const
{
    const std::lock_guard<std::mutex> l (recordLock);
    return juce::isPositiveAndBelow (channel, (int) recordings.size()) ? recordings[(size_t) channel].size() : 0;
}

void SimAsioDevice::clearRecordings()
{
    const std::lock_guard<std::mutex> l (recordLock);
    for (auto& r : recordings)
        r.clear();
}

void SimAsioDevice::timerCallback()
{
    if (! isPlaying())
        return;

    const double rate = connection.getSampleRate();
    // An unreadable rate is no reason to restart.
    if (rate > 0 && rate != getCurrentSampleRate())
        restart();
}
} // namespace kivsim
