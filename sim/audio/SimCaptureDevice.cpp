/*
 * Fills the active inputs with a sine or with silence. The sine is computed once, into the first
 * active channel, and copied to the others.
 */
#include "sim/audio/SimCaptureDevice.h"

#include "sim/audio/SimCaptureDeviceType.h"

#include <cmath>

namespace kivsim
{
SimCaptureDevice::SimCaptureDevice (const juce::String& deviceName, Signal s, std::shared_ptr<const SimAudioOptions> o)
    : SimAudioDevice (deviceName, SimCaptureDeviceType::typeName, { "Input 1", "Input 2" }, {}, o, o != nullptr ? o->captureClockDrift : 0.0),
      signal (s)
{
}

SimCaptureDevice::~SimCaptureDevice()
{
    // Stops the audio thread while renderInputs and the members it uses still exist.
    close();
}

juce::Array<double> SimCaptureDevice::getAvailableSampleRates()
{
    return { 44100.0, 48000.0, 88200.0, 96000.0 };
}

void SimCaptureDevice::renderInputs (float* const* inputs, int numActive, int numSamples)
{
    if (signal == Signal::silence || numActive == 0)
    {
        SimAudioDevice::renderInputs (inputs, numActive, numSamples);
        return;
    }

    // At 1000 Hz and a rate of 48000 the step is a 48th of a turn, so one cycle takes 48 samples.
    const double step = juce::MathConstants<double>::twoPi * options->sineFrequency / getCurrentSampleRate();

    for (int i = 0; i < numSamples; ++i)
    {
        inputs[0][i] = options->sineLevel * (float) std::sin (phase);
        // Wrapping keeps phase small, so it loses no precision in long runs.
        phase = std::fmod (phase + step, juce::MathConstants<double>::twoPi);
    }

    for (int ch = 1; ch < numActive; ++ch)
        juce::FloatVectorOperations::copy (inputs[ch], inputs[0], numSamples);
}
} // namespace kivsim
