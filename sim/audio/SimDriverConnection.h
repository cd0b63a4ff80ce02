#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace kivsim
{
/** The audio side's view of the simulated driver: which interfaces are connected, how
    many output channels its ASIO device has and the rate it runs at.
    One object holds one interface open through the driver's API. */
class SimDriverConnection
{
public:
    struct Interface
    {
        std::string serial;
        juce::String name;      // manufacturer and product, e.g. "Tessmar KIV 16"
        int playbackChannels;   // output channels of the driver's ASIO device
    };

    /** The connected interfaces in the driver's enumeration order. */
    static std::vector<Interface> listInterfaces();

    /** Serial numbers of the plugged-in interfaces, read without enumerating. */
    static std::vector<std::string> pluggedSerials();

    /** The driver's ASIO buffer sizes and its current one (empty / 0 when unknown). */
    static juce::Array<int> getAsioBufferSizes();
    static int getAsioBufferSize();

    /** Opens the interface with this serial number. */
    explicit SimDriverConnection (const std::string& serial);
    ~SimDriverConnection();

    bool isOpen() const noexcept { return handle != nullptr; }
    /** The interface's current sample rate, 0 when it cannot be read. */
    double getSampleRate() const;
    /** Sets the interface's sample rate through the driver; false when it refuses. */
    bool setSampleRate (double rate);

private:
    void* handle = nullptr;

    JUCE_DECLARE_NON_COPYABLE (SimDriverConnection)
};
} // namespace kivsim
