// Feeds arbitrary configuration descriptors to the topology parser and asks every lookup
// and descriptor-derived value of every entity. No device: requests must fail safely.

#include "device/UacTopology.h"
#include "device/UsbConfigurationDescriptor.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace UacLib;

namespace
{
// Each cast stands alone, so one entity may pass through several branches. The results are
// dropped: what counts is that each call returns, whatever the descriptor bytes claimed.
void exerciseUnit (const UacAudioUnitBase& unit)
{
    unit.getId();
    unit.getNumChannels();
    unit.getNameIndex();

    if (auto* terminal = dynamic_cast<const UacTerminalBase*> (&unit))
    {
        terminal->getTerminalType();
        terminal->getClockSourceId();
    }

    if (auto* multi = dynamic_cast<const UacAudioDestinationMultipleSources*> (&unit))
    {
        multi->getTotalInputChannels();
        // With 3 input pins this asks for -1, 0, 1, 2 and 3, so numbers outside the pin range are
        // looked up too.
        for (int pin = -1; pin <= multi->getNumInputPins(); ++pin)
            multi->getSourceId (pin);
    }

    if (auto* mixer = dynamic_cast<const UacMixerUnit*> (&unit))
    {
        mixer->getCrosspointChannel (3, 5);
        mixer->setMixerGain (255, 255, -3.5);
        // The size goes along with the buffer, so the call knows it may fill at most these 8
        // bytes; nothing reads them afterwards.
        uint8_t levels[8];
        mixer->getMemory (UacMixerUnit::inputLevels, levels, sizeof (levels));
    }

    if (auto* feature = dynamic_cast<const UacFeatureUnit*> (&unit))
    {
        feature->getSourceId();
        // Runs over 66 channel numbers, starting at the invalid -1, whatever number of channels
        // the unit itself reports.
        for (int channel = -1; channel <= 64; ++channel)
        {
            feature->isControlReadable (channel, 3u << 20);
            feature->isControlWritable (channel, 1u << 25);
        }
        double dB = 0;
        feature->getVolume (0, dB);
    }

    if (auto* xu = dynamic_cast<const UacExtensionUnit*> (&unit))
        xu->getExtensionCode();
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

// libFuzzer calls this once, before the first input, so the message manager is there for every
// topology built later.
extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The clock entities register with the polling clock, a timer on the message thread.
    juce::MessageManager::getInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // The device list keeps at most this much of an interface's configuration.
    constexpr size_t configurationLimit = 1024;
    // An input of 5000 bytes is cut to 1024, one of 300 is passed whole. Declared before the
    // topology, the descriptor is also destroyed after it.
    const UsbConfigurationDescriptor configuration (data, std::min (size, configurationLimit), nullptr);
    const UacTopology topology (configuration, nullptr);

    if (auto* header = topology.getHeader())
        header->getTotalLength();

    // Covers each value a one-byte id can take, including ids no entity has; those give null and
    // are skipped.
    for (int id = 0; id < 256; ++id)
    {
        if (auto* entity = topology.findEntity (id))
            exerciseUnit (*entity);

        topology.findClockSource (id);
        for (int code = 0; code <= 2; ++code)
            topology.findExtensionUnit (code, id);
    }

    // These loops use <= on purpose of range: with 2 terminals the indices are 0, 1 and 2, and the
    // last must give null or a usable entity. An empty list is still asked for index 0.
    for (int i = 0; i <= topology.getNumInputTerminals(); ++i)
        if (auto* e = topology.getInputTerminal (i)) exerciseUnit (*e);
    for (int i = 0; i <= topology.getNumOutputTerminals(); ++i)
        if (auto* e = topology.getOutputTerminal (i)) { exerciseUnit (*e); e->getSourceId(); }
    for (int i = 0; i <= topology.getNumMixerUnits(); ++i)
        if (auto* e = topology.getMixerUnit (i)) exerciseUnit (*e);
    for (int i = 0; i <= topology.getNumFeatureUnits(); ++i)
        if (auto* e = topology.getFeatureUnit (i)) exerciseUnit (*e);
    for (int i = 0; i <= topology.getNumExtensionUnits(); ++i)
        if (auto* e = topology.getExtensionUnit (i)) exerciseUnit (*e);

    for (int i = 0; i <= topology.getNumClockSources(); ++i)
    {
        if (auto* clock = topology.getClockSource (i))
        {
            clock->getClockTypeName();
            clock->poll();
        }
    }

    for (int i = 0; i <= topology.getNumClockSelectors(); ++i)
    {
        if (auto* selector = topology.getClockSelector (i))
        {
            // With 2 pins this runs from -1 to 3. An id of 0 counts as no source and is not looked
            // up.
            for (int pin = -1; pin <= selector->getNumInputPins() + 1; ++pin)
                if (auto id = selector->getClockSourceIdOnPin (pin))
                    topology.findClockSource (id);

            UacClockSource* selected = nullptr;
            selector->getSelectedClockSource (selected);
            // The id is fixed, so in many inputs no clock source has it.
            selector->selectClockSource (41);
            selector->poll();
        }
    }

    return 0;
}
