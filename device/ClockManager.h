#pragma once

#include "device/ClockManagerImplBase.h"

#include <memory>

namespace UacLib
{
/** The driver-level clock manager: reads and sets the sample rate and selects a clock
    source by name, for the device of a given topology. One static instance lives from
    static initialisation to exit. */
class ClockManager
{
public:
    static ClockManager& getInstance();

    int getCurrentSampleRate (const UacTopology& topology, uint32_t& rate) { return impl->getCurrentSampleRate (topology, rate); }
    int setSampleRate (const UacTopology& topology, uint32_t rate)         { return impl->setSampleRate (topology, rate); }
    int setClockSourceByName (const UacTopology& topology, const juce::String& name) { return impl->setClockSourceByName (topology, name); }

private:
    ClockManager();

    std::unique_ptr<ClockManagerImplBase> impl;

    JUCE_DECLARE_NON_COPYABLE (ClockManager)
};
} // namespace UacLib
