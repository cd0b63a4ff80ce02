#pragma once

#include "sim/audio/SimAudioDevice.h"

namespace kivsim
{
/** A capture device whose inputs carry a test signal: every input the same sine (at the
    options' frequency and level, continuous across blocks and restarts) or silence. */
class SimCaptureDevice : public SimAudioDevice
{
public:
    enum class Signal
    {
        sine,
        silence
    };

    SimCaptureDevice (const juce::String& deviceName, Signal signal, std::shared_ptr<const SimAudioOptions> options);
    ~SimCaptureDevice() override;

    juce::Array<double> getAvailableSampleRates() override;

protected:
    void renderInputs (float* const* inputs, int numInputs, int numSamples) override;

private:
    const Signal signal;
    double phase = 0; // audio thread only
};
} // namespace kivsim
