#pragma once

#include "modules/utility/MultiAudioDeviceManager.h"
#include "sim/audio/SimAsioDevice.h"
#include "sim/audio/SimAudioClock.h"
#include "sim/audio/SimAudioDeviceManager.h"
#include "tests/support/SimulatedInterfaces.h"

#include <gtest/gtest.h>

#include <memory>

/** A capture-and-replay path on the simulated driver's audio side: a simulated
    interface plugged in, the test-signal capture devices and the "ASIO" devices,
    paced by hand unless a test asks for real time. */
class AudioPathFixture : public ::testing::Test
{
protected:
    AudioPathFixture();
    ~AudioPathFixture() override;

    /** Plugs an interface and sets its rate and the driver's ASIO buffer size. */
    void plugInterface (const std::string& model = "kiv16", double rate = 48000, int asioBufferSize = 256);
    void makePath();

    static std::unique_ptr<juce::XmlElement> captureSetup (const juce::String& device = "Test Sine",
                                                           double rate = 44100, int blockSize = 512);
    /** One output channel of the first "ASIO" device whose name contains "Tessmar"
        (an absent device keeps its place in the element as "Tessmar KIV 16"). */
    std::unique_ptr<juce::XmlElement> playbackSetup (int channel);

    /** Opens the path from the sine at 44100 Hz in 512-sample blocks to the channel. */
    juce::String open (int channel, double captureRate = 44100, int captureBlock = 512);

    kivsim::SimAudioDevice* captureDevice();
    kivsim::SimAsioDevice* playbackDevice();

    /** Runs both devices on the hand-paced clock; returns the channel's recording so far. */
    std::vector<float> playFor (double seconds, int channel);

    void setInterfaceRate (double rate);
    static void setAsioBufferSize (int size);

    testsupport::SimulatedInterfaces sim;
    std::string serial;
    std::shared_ptr<kivsim::SimAudioOptions> options;
    std::unique_ptr<utility::MultiAudioDeviceManager> path;

private:
    std::unique_ptr<kivsim::SimAudioClock> clock;
    std::vector<kivsim::SimAudioDevice*> clockDevices;
};
