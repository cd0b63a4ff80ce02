#pragma once

#include "sim/audio/SimAudioDevice.h"
#include "sim/audio/SimDriverConnection.h"

#include <mutex>
#include <vector>

namespace kivsim
{
/** The driver's ASIO output device of one connected simulated interface: one output
    channel per playback channel of the interface, at the rate the interface runs at and
    the driver's ASIO buffer size. When the interface's rate changes while it plays, it
    restarts at the new rate, as the driver's reset request would make it do.

    It records what reaches each channel (silence on channels not opened), up to the
    options' limit. */
class SimAsioDevice : public SimAudioDevice,
                      private juce::Timer
{
public:
    SimAsioDevice (const juce::String& deviceName, const std::string& serial, int numChannels,
                   std::shared_ptr<const SimAudioOptions> options);
    ~SimAsioDevice() override;

    juce::Array<double> getAvailableSampleRates() override;
    juce::Array<int> getAvailableBufferSizes() override;
    int getDefaultBufferSize() override;

    const std::string& getSerial() const noexcept { return serial; }

    /** What reached this output channel so far. */
    std::vector<float> getRecording (int channel) const;
    size_t getRecordedLength (int channel) const;
    void clearRecordings();

    static constexpr int rateCheckMilliseconds = 100;

protected:
    juce::String prepareOpen (double& rate, int& bufferSize) override;
    void receiveOutputs (const float* const* outputs, int numOutputs, int numSamples) override;

private:
    void timerCallback() override;

    const std::string serial;
    SimDriverConnection connection;

    mutable std::mutex recordLock;
    std::vector<std::vector<float>> recordings;
};
} // namespace kivsim
