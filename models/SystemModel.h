#pragma once

#include "device/UacClockSelector.h"
#include "device/UacClockSource.h"
#include "models/ModelListenerList.h"
#include "models/RoutingModel.h"

#include <juce_events/juce_events.h>

#include <vector>

class ProductDefinition;
class TessmarInterface;

namespace UacLib
{
class UacInputTerminal;
class UacOutputTerminal;
class UacTopology;
}

/** The interface's system settings: the preferred and the selected clock source, the
    validity of the digital clocks, the sample rate (the driver's, polled every 100 ms and
    rounded to 100 Hz), the format of each optical port, and the routing of every output
    pair of the routing units 51 and 52. While the preferred clock cannot be used the model
    selects the internal clock, and it goes back to the preferred one when it can. */
class SystemModel : private UacLib::UacClockSelector::Listener,
                    private UacLib::UacClockSource::Listener,
                    private juce::Timer
{
public:
    enum Change
    {
        clockStatePort0 = 0,
        clockStatePort1 = 1,
        opticalInputFormat = 2,  // with the port
        opticalOutputFormat = 3, // with the port
        replayOnly = 4,
        preferredClock = 5,
        sampleRate = 6
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void systemIndexedChanged (int /*kind*/, int /*port*/) {}
        virtual void systemChanged (int /*kind*/) {}
    };

    enum ClockId
    {
        internalClock = 41,
        opticalSpdifClock = 42, // the first optical input read as S/PDIF
        opticalAdatClock = 43,  // the first optical input read as ADAT
        opticalClock1 = 44,
        opticalClock2 = 45
    };

    enum OpticalFormat { adat = 0, spdif = 1 };

    /** A port's clock: none valid, valid at another rate, valid at the current rate. */
    enum ClockState { noClock = 0, otherRate = 1, locked = 2 };

    static constexpr int firstRoutingUnit = 51, secondRoutingUnit = 52;
    static constexpr int pollIntervalMs = 100;
    static constexpr int opticalInputTerminalType = 0x0201, opticalOutputTerminalType = 0x0301;

    /** Writes the default routing and S/PDIF to every optical port, joins the clock
        entities and starts the sample-rate poll. */
    SystemModel (TessmarInterface* device, UacLib::UacTopology& topology, const ProductDefinition& definition);
    ~SystemModel() override;

    /** Adds a listener once and replays every format, both clock states, the preferred
        clock and the sample rate to it. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);
    int getNumListeners() const noexcept { return listeners.size(); }

    int getSampleRate() const noexcept { return currentSampleRate; }
    int getPreferredClockSource() const noexcept { return preferredClockSource; }
    int getCurrentClockSource() const noexcept { return currentClockSource; }

    /** 41, 44 or 45; applied at once. */
    void setClockSource (int clockId);

    /** The clock state of a port for kind 1; 1 for any other kind or a port the product lacks. */
    int getClockSourceState (int kind, int port) const;

    int getOpticalInputMode (int port) const;
    int getOpticalOutputMode (int port) const;
    void setOpticalInputMode (int port, int format);
    void setOpticalOutputMode (int port, int format);

    /** Whether the optical inputs carry digital input channel c at the current formats and rate. */
    bool isOpticalChannelActive (int channel) const;
    bool isDigitalChannelAvailable (int kind, int channel) const;

    /** The unit-51 pair of the output; null out of range. */
    RoutingModel* getRoutingModel (int output) const;

    /** The unit-52 pair of the output when that unit has pairs, else the unit-51 pair. */
    RoutingModel* getRoutingModelForOutput (int output) const;

    int getNumRoutingModels (int unitId) const;

    TessmarInterface* getTessmarInterface() const noexcept { return device; }

    /** Rounds a rate to a multiple of 100 Hz, halves upward. */
    static int roundSampleRate (uint32_t rate) noexcept;

    /** One poll of the driver's sample rate, as the timer runs it. */
    void timerCallback() override;

private:
    void clockSelectorChanged (UacLib::UacClockSelector*) override;
    void clockSourceRateChanged (UacLib::UacClockSource*) override;
    void clockSourceValidityChanged (UacLib::UacClockSource*) override;

    void readCurrentClock();
    void updateClockStates();
    void applyClockSource();
    bool isAtCurrentRate (uint32_t rate) const noexcept;
    bool isInputPort0Spdif() const;
    void setOpticalMode (std::vector<int>& formats, UacLib::UacDescriptor* terminal, int selector, int kind, int port, int format);

    void notify (int kind);
    void notifyIndexed (int kind, int port);

    TessmarInterface* device;
    UacLib::UacTopology& topology;
    const ProductDefinition& definition;

    ModelListenerList<Listener> listeners;
    juce::OwnedArray<RoutingModel> firstUnitPairs, secondUnitPairs;

    std::vector<int> clockStates { locked, locked };
    int currentSampleRate = 44100;
    std::vector<int> outputFormats, inputFormats;
    int currentClockSource = internalClock;
    int preferredClockSource = internalClock;

    UacLib::UacClockSelector* clockSelector = nullptr;
    UacLib::UacInputTerminal* opticalInput = nullptr;
    UacLib::UacOutputTerminal* opticalOutput = nullptr;
    bool hasAdatClock = false;

    JUCE_DECLARE_NON_COPYABLE (SystemModel)
};
