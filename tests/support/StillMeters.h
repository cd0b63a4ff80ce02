#pragma once

// Meters in a still picture: the simulated interface holds its mixer levels, the mixer model
// reads them, and every meter under a component comes to rest on them (bars and peaks past
// their hold and fall, level labels and level histories updated), so the picture is the same
// at every run and each label names the level its bar shows.

#include "device/UacMixerUnit.h"
#include "models/MixerModel.h"
#include "sim/KivSimHooks.h"
#include "ui/widgets/HistoryMeter.h"
#include "ui/widgets/MeterTimer.h"
#include "ui/widgets/ModernCombinedMeterComponent.h"
#include "ui/widgets/ModernMeterComponent.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace testsupport
{
/** The level word that reads as the level in dB: a hair below it, so that a label, which drops
    the fraction, shows the whole dB. */
inline uint16_t levelWordFor (double dB)
{
    return (uint16_t) std::floor (65535.0 * std::pow (10.0, dB / 20.0));
}

/** What the interface's mixer holds: each input's and output's level in dB, and the channels
    whose clip flags are set. */
struct HeldLevels
{
    std::function<double (int)> input = [] (int i)
    {
        const double pattern[] { -12, -7, -18, -9, -24, -4, -15, -30, -10, -21 };
        return pattern[i % 10];
    };
    std::function<double (int)> output = [] (int o) { return -6.0 - 3.0 * (o / 2) - (o % 2); };
    std::vector<int> clippedInputs, clippedOutputs;
};

/** The simulated interface's mixer levels hold still at the levels given. */
inline void holdMixerLevels (const std::string& serial, const MixerModel& mixer, const HeldLevels& levels = {})
{
    const auto* unit = mixer.getMixerUnitForOutput (0);
    if (unit == nullptr)
        return;

    const auto entity = (uint8_t) unit->getId();
    const auto hold = [&] (int offset, const std::function<void (std::vector<uint8_t>&)>& fill)
    {
        uint32_t length = 0;
        kivsim_get_memory (serial.c_str(), entity, (uint8_t) offset, nullptr, 0, &length);
        std::vector<uint8_t> bytes (length);
        fill (bytes);
        kivsim_set_memory (serial.c_str(), entity, (uint8_t) offset, bytes.data(), length);
    };
    const auto words = [] (const std::function<double (int)>& dB)
    {
        return [dB] (std::vector<uint8_t>& bytes)
        {
            for (size_t i = 0; i + 1 < bytes.size(); i += 2)
            {
                const auto word = levelWordFor (dB ((int) i / 2));
                bytes[i] = (uint8_t) word;
                bytes[i + 1] = (uint8_t) (word >> 8);
            }
        };
    };
    const auto flags = [] (const std::vector<int>& set)
    {
        return [set] (std::vector<uint8_t>& bytes)
        {
            for (int channel : set)
                if ((size_t) channel < bytes.size())
                    bytes[(size_t) channel] = 1;
        };
    };

    using Block = UacLib::UacMixerUnit::MemoryBlock;
    hold (Block::inputLevels, words (levels.input));
    hold (Block::outputLevels, words (levels.output));
    hold (Block::inputClips, flags (levels.clippedInputs));
    hold (Block::outputClips, flags (levels.clippedOutputs));
}

template <class Type>
void findAll (juce::Component& root, std::vector<Type*>& found)
{
    for (auto* child : root.getChildren())
    {
        if (auto* c = dynamic_cast<Type*> (child))
            found.push_back (c);
        findAll (*child, found);
    }
}

/** Brings every meter under root to rest on the levels the interface holds: the mixer reads
    them, the meter timer runs past every peak hold and fall, each level history fills with them
    and each level label shows them. */
inline void settleMeters (MixerModel& mixer, juce::Component& root)
{
    using Bar = ModernMeterComponent;
    mixer.poll();
    const int ticks = Bar::peakHoldTicks + (int) std::ceil ((Bar::ceilingDb - Bar::floorDb) / Bar::fallPerTick) + 1;
    for (int i = 0; i < ticks; ++i)
        MeterTimer::getInstance()->timerCallback();

    std::vector<HistoryMeter*> histories;
    findAll (root, histories);
    int steps = 0;
    for (auto* history : histories)
        steps = juce::jmax (steps, history->getEntryLimit() + 1);
    for (int step = 0; step < steps; ++step)
    {
        mixer.poll();
        for (auto* history : histories)
            history->timerCallback();
    }

    // The label's half second ends once before the last reading, so only held levels count.
    std::vector<ModernCombinedMeterComponent*> meters;
    findAll (root, meters);
    for (auto* meter : meters)
        meter->timerCallback();
    mixer.poll();
    for (auto* meter : meters)
        meter->timerCallback();
}
} // namespace testsupport
