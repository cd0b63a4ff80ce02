#pragma once

#include "device/ClockManagerImplBase.h"

namespace UacLib
{
/** The clock manager on the driver's control API library of the topology's device. */
class ClockManagerImpl : public ClockManagerImplBase
{
public:
    /** Asks the driver for its clock sources and selects the one whose name equals
        name exactly; 2 when the driver lists none of that name. */
    int setClockSourceByName (const UacTopology& topology, const juce::String& name) override;

    /** Sets the rate, then asks for the ASIO instance information once (ignored);
        the status is that of the rate call. */
    int setSampleRate (const UacTopology& topology, uint32_t rate) override;

    int getCurrentSampleRate (const UacTopology& topology, uint32_t& rate) override;

    static constexpr uint32_t maxClockSources = 10;
};
} // namespace UacLib
