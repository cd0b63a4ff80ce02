// Figures of parsing a large configuration descriptor (64 KiB, as much as the header's
// total length can describe) into a topology: feature units among the smallest
// descriptors there are (3 bytes); a program, not a test.

#include "device/UacTopology.h"
#include "tests/device/ConfigurationFixture.h"

#include <juce_events/juce_events.h>

#include <chrono>
#include <cstdio>

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;

    testsupport::ConfigurationFixture fixture;
    fixture.audioControl().inputTerminal (1, 0x0603, 2);
    for (int i = 0; i < 200; ++i)
        fixture.featureUnit ((uint8_t) (2 + i), 1, { 0, 0, 0 });
    while (fixture.bytes().size() < 65000)
        fixture.raw ({ 3, 0x24, 0x0D });
    const auto bytes = fixture.bytes();

    constexpr int runs = 20;
    const auto start = std::chrono::steady_clock::now();
    int units = 0;
    for (int r = 0; r < runs; ++r)
    {
        const UacLib::UsbConfigurationDescriptor configuration (bytes.data(), bytes.size(), nullptr);
        const UacLib::UacTopology topology (configuration, nullptr);
        units = topology.getNumFeatureUnits();
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;

    std::printf ("topology of a %zu-byte configuration (%d feature units, %zu descriptors): %.2f ms per parse\n",
                 bytes.size(), units, (size_t) UacLib::UsbConfigurationDescriptor (bytes.data(), bytes.size(), nullptr).getNumDescriptors(),
                 elapsed.count() / runs);
    return 0;
}
