#pragma once

#include "device/TUsbAudioApi.h"
#include "device/UacClockSelector.h"
#include "device/UacClockSource.h"
#include "device/UacExtensionUnit.h"
#include "device/UacFeatureUnit.h"
#include "device/UacHeader.h"
#include "device/UacInputTerminal.h"
#include "device/UacMixerUnit.h"
#include "device/UacOutputTerminal.h"

#include <memory>

namespace UacLib
{
class UsbConfigurationDescriptor;
class UsbDevice;

/** The parsed AudioControl interface of one interface: its terminals, mixer, feature and
    extension units and clock entities, each in descriptor order. Clock entities are polled
    on the polling clock while the topology lives. Also the driver-level settings of the
    device: ASIO buffer size and streaming mode. Message thread only. */
class UacTopology
{
public:
    /** Parses configuration 0 of the device; no device or no configuration gives an empty
        topology. */
    explicit UacTopology (UsbDevice* device);

    /** Parses the given configuration; requests go to device (may be null). */
    UacTopology (const UsbConfigurationDescriptor& configuration, UsbDevice* device);

    ~UacTopology();

    UsbDevice* getDevice() const noexcept { return device; }
    const UacHeader* getHeader() const noexcept { return header.get(); }

    /** The first entity with that id among input terminals, output terminals, mixer,
        feature and extension units, in this order; clock entities are not searched. */
    UacAudioUnitBase* findEntity (int id) const;

    UacClockSource* findClockSource (int id) const;
    UacExtensionUnit* findExtensionUnit (int extensionCode, int id) const;

    UacInputTerminal* getInputTerminal (int i) const   { return inputTerminals[i]; }
    UacOutputTerminal* getOutputTerminal (int i) const { return outputTerminals[i]; }
    UacMixerUnit* getMixerUnit (int i) const           { return mixerUnits[i]; }
    UacFeatureUnit* getFeatureUnit (int i) const       { return featureUnits[i]; }
    UacExtensionUnit* getExtensionUnit (int i) const   { return extensionUnits[i]; }
    UacClockSource* getClockSource (int i) const       { return clockSources[i]; }
    UacClockSelector* getClockSelector (int i) const   { return clockSelectors[i]; }

    int getNumInputTerminals() const noexcept  { return inputTerminals.size(); }
    int getNumOutputTerminals() const noexcept { return outputTerminals.size(); }
    int getNumMixerUnits() const noexcept      { return mixerUnits.size(); }
    int getNumFeatureUnits() const noexcept    { return featureUnits.size(); }
    int getNumExtensionUnits() const noexcept  { return extensionUnits.size(); }
    int getNumClockSources() const noexcept    { return clockSources.size(); }
    int getNumClockSelectors() const noexcept  { return clockSelectors.size(); }

    /** The driver's current ASIO buffer size. */
    int getAsioBufferSize (int& size) const;

    /** Whether the driver lists size among its (up to 32) buffer sizes. */
    int isAsioBufferSizeSupported (int size, bool& supported) const;

    /** Sets the driver's preferred ASIO buffer size; logs "Setting ASIO Buffer to <n> samples.". */
    int setAsioBufferSize (int size) const;

    int setStreamingMode (int mode) const;

    static constexpr uint8_t classSpecificInterface = 0x24;
    static constexpr uint8_t interfaceDescriptor = 4;

    enum Subtype
    {
        headerSubtype = 1,
        inputTerminalSubtype = 2,
        outputTerminalSubtype = 3,
        mixerUnitSubtype = 4,
        selectorUnitSubtype = 5,
        featureUnitSubtype = 6,
        extensionUnitSubtype = 9,
        clockSourceSubtype = 10,
        clockSelectorSubtype = 11
    };

private:
    void parse (const UsbConfigurationDescriptor& configuration);
    void addEntity (const UsbDescriptor& descriptor);
    int readAsioInfo (TUsbAudioAsioInstanceInfo& info) const;

    UsbDevice* device = nullptr;
    std::unique_ptr<UacHeader> header;
    juce::OwnedArray<UacMixerUnit> mixerUnits;
    juce::OwnedArray<UacInputTerminal> inputTerminals;
    juce::OwnedArray<UacOutputTerminal> outputTerminals;
    juce::OwnedArray<UacFeatureUnit> featureUnits;
    juce::OwnedArray<UacExtensionUnit> extensionUnits;
    juce::OwnedArray<UacClockSource> clockSources;
    juce::OwnedArray<UacClockSelector> clockSelectors;

    JUCE_DECLARE_NON_COPYABLE (UacTopology)
};
} // namespace UacLib
