#pragma once

#include <juce_core/juce_core.h>

namespace UacLib
{
class UacTopology;

/** What the clock manager does, on some driver. */
class ClockManagerImplBase
{
public:
    virtual ~ClockManagerImplBase() = default;
    virtual int setClockSourceByName (const UacTopology& topology, const juce::String& name) = 0;
    virtual int setSampleRate (const UacTopology& topology, uint32_t rate) = 0;
    virtual int getCurrentSampleRate (const UacTopology& topology, uint32_t& rate) = 0;
};
} // namespace UacLib
