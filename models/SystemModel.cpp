/*
 * Sets up the interface's routing pairs and optical formats, then keeps its clock selection in
 * line with the preferred clock. The timer and the clock callbacks lead to updateClockStates,
 * which works out each optical port's lock state, and to applyClockSource, which selects the
 * preferred clock or falls back to the internal one. Both compare against currentSampleRate, so a
 * new rate has to be stored before they run. The format of optical input 0 also matters to both,
 * since it decides which clock id stands for that port.
 */
#include "models/SystemModel.h"

#include "device/ClockManager.h"
#include "device/UacStatus.h"
#include "device/UacTopology.h"
#include "products/ProductDefinition.h"

namespace
{
constexpr int opticalInputFormatSelector = 0, opticalOutputFormatSelector = 1;

/** The first of count terminals (get (i) gives terminal i) of the given terminal type. */
template <typename Get>
auto findTerminal (int count, Get get, int type) -> decltype (get (0))
{
    for (int i = 0; i < count; ++i)
        if (auto* t = get (i); t->getTerminalType() == type)
            return t;

    return nullptr;
}

RoutingModel* pairOf (const juce::OwnedArray<RoutingModel>& pairs, int output)
{
    // Both outputs of a pair lead to the same model: 4 and 5 give pair 2. The sign check is needed
    // because -1 / 2 is 0 and would pick the first pair; an index past the end gives null from
    // OwnedArray.
    return output >= 0 ? pairs[output / 2] : nullptr;
}
} // namespace

SystemModel::SystemModel (TessmarInterface* d, UacLib::UacTopology& t, const ProductDefinition& def)
    : device (d), topology (t), definition (def)
{
    const auto& routing = definition.getRoutingDefinition();

    for (int i = 0; i < topology.getNumExtensionUnits(); ++i)
    {
        auto* unit = topology.getExtensionUnit (i);
        if (unit->getExtensionCode() != 0 || (unit->getId() != firstRoutingUnit && unit->getId() != secondRoutingUnit))
            continue;

        auto& pairs = unit->getId() == firstRoutingUnit ? firstUnitPairs : secondUnitPairs;
        // Takes outputs two at a time and leaves out an odd last one: 5 channels give 0/1 and 2/3.
        // Creating a RoutingModel writes its default routing, so this loop also resets the unit's
        // routes.
        for (int output = 0; output + 1 < unit->getNumChannels(); output += 2)
            pairs.add (new RoutingModel (unit, output, output + 1, routing));
    }

    opticalInput = findTerminal (topology.getNumInputTerminals(), [&] (int i) { return topology.getInputTerminal (i); },
                                 opticalInputTerminalType);
    opticalOutput = findTerminal (topology.getNumOutputTerminals(), [&] (int i) { return topology.getOutputTerminal (i); },
                                  opticalOutputTerminalType);

    // A negative count would become a huge size_t, hence the lower bound of 0.
    outputFormats.assign ((size_t) juce::jmax (0, definition.getNumOpticalOutputs()), spdif);
    inputFormats.assign ((size_t) juce::jmax (0, definition.getNumOpticalInputs()), spdif);

    // The vectors already hold spdif; these calls are there to write that format to the terminals,
    // so they must come after the terminals are looked up.
    for (int port = 0; port < (int) outputFormats.size(); ++port)
        setOpticalOutputMode (port, spdif);

    for (int port = 0; port < (int) inputFormats.size(); ++port)
        setOpticalInputMode (port, spdif);

    if (topology.getNumClockSelectors() > 0)
    {
        clockSelector = topology.getClockSelector (0);
        clockSelector->addListener (this);
    }

    for (int i = 0; i < topology.getNumClockSources(); ++i)
    {
        auto* source = topology.getClockSource (i);
        source->addListener (this);
        // Remembered for applyClockSource, which then chooses between two clock ids for optical
        // input 0.
        hasAdatClock = hasAdatClock || source->getId() == opticalAdatClock;
    }

    // The clock in use must be known before the first tick, as applyClockSource compares its
    // target with it.
    readCurrentClock();
    startTimer (pollIntervalMs);
}

SystemModel::~SystemModel()
{
    stopTimer();

    // The topology is used here, so it has to outlive this model.
    for (int i = 0; i < topology.getNumClockSources(); ++i)
        topology.getClockSource (i)->removeListener (this);

    if (clockSelector != nullptr)
        clockSelector->removeListener (this);
}

//==============================================================================
void SystemModel::addListener (Listener* listener)
{
    // A listener that is already registered gets no second replay.
    if (! listeners.add (listener))
        return;

    for (int port = 0; port < (int) inputFormats.size(); ++port)
        listener->systemIndexedChanged (opticalInputFormat, port);

    for (int port = 0; port < (int) outputFormats.size(); ++port)
        listener->systemIndexedChanged (opticalOutputFormat, port);

    for (auto kind : { clockStatePort0, clockStatePort1, replayOnly, preferredClock, sampleRate })
        listener->systemChanged (kind);
}

void SystemModel::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void SystemModel::notify (int kind)
{
    listeners.call ([kind] (Listener& l) { l.systemChanged (kind); });
}

void SystemModel::notifyIndexed (int kind, int port)
{
    listeners.call ([kind, port] (Listener& l) { l.systemIndexedChanged (kind, port); });
}

//==============================================================================
int SystemModel::roundSampleRate (uint32_t rate) noexcept
{
    // Rounds to the nearest 100 Hz, so small measuring differences do not count as a new rate:
    // 44099 + 50 = 44149 gives 44100, and 48049 gives 48000, while 48050 gives 48100.
    return (int) ((rate + 50u) / 100u * 100u);
}

void SystemModel::timerCallback()
{
    uint32_t rate = 0;
    if (UacLib::ClockManager::getInstance().getCurrentSampleRate (topology, rate) != UacLib::statusSuccess)
        return;

    const auto rounded = roundSampleRate (rate);
    if (rounded == currentSampleRate)
        return;

    // Stored first because the next two calls compare clock rates with it; listeners are told last
    // and so find the port states already updated.
    currentSampleRate = rounded;
    updateClockStates();
    applyClockSource();
    notify (sampleRate);
}

bool SystemModel::isAtCurrentRate (uint32_t rate) const noexcept
{
    // One rule for a port's lock state and for choosing its clock: the rate to 100 Hz.
    return roundSampleRate (rate) == currentSampleRate;
}

bool SystemModel::isInputPort0Spdif() const
{
    // Every format but adat counts as S/PDIF here; with no optical inputs the answer is false.
    return ! inputFormats.empty() && inputFormats[0] != adat;
}

void SystemModel::updateClockStates()
{
    for (int i = 0; i < topology.getNumClockSources(); ++i)
    {
        const auto& source = *topology.getClockSource (i);

        bool valid = false;
        // A failed read leaves the port's last state in place instead of reporting a lost clock.
        if (source.isClockValid (valid) != UacLib::statusSuccess)
            continue;

        int state = noClock;
        if (valid)
        {
            uint32_t rate = 0;
            if (source.getSampleRate (rate) != UacLib::statusSuccess)
                continue;

            // A valid clock is locked only at the interface's own rate: with the interface at
            // 48000, a source at 44100 gives otherRate.
            state = isAtCurrentRate (rate) ? locked : otherRate;
        }

        int port = -1;
        // Two clock ids can stand for port 0, one per format. The one that does not fit the
        // current format gets -1 and is skipped, so it cannot overwrite the state of the one in
        // use.
        switch (source.getId())
        {
            case opticalSpdifClock: port = isInputPort0Spdif() ? 0 : -1; break;
            case opticalAdatClock:  port = isInputPort0Spdif() ? -1 : 0; break;
            case opticalClock1:     port = 0; break;
            case opticalClock2:     port = 1; break;
            default: break;
        }

        if (port < 0 || port >= (int) clockStates.size() || clockStates[(size_t) port] == state)
            continue;

        clockStates[(size_t) port] = state;
        notify (port == 0 ? clockStatePort0 : clockStatePort1);
    }
}

void SystemModel::applyClockSource()
{
    // The preference for optical input 0 is kept as opticalClock1. Where the interface has an ADAT
    // clock, it is translated on each call to the id that fits the port's current format.
    auto target = preferredClockSource;
    if (target == opticalClock1 && hasAdatClock)
        target = isInputPort0Spdif() ? opticalSpdifClock : opticalAdatClock;

    auto* source = topology.findClockSource (target);
    uint32_t rate = 0;

    // When the target is already selected, nothing is done as long as it is internal, or valid and
    // at the current rate. Otherwise the code goes on, so that a clock that was lost can be
    // replaced by the internal one.
    if (target == currentClockSource)
    {
        if (target == internalClock)
            return;

        // Validity decides first: a clock that went invalid may still report its last rate.
        bool valid = false;
        if (source != nullptr && source->isClockValid (valid) == UacLib::statusSuccess && valid
            && source->getSampleRate (rate) == UacLib::statusSuccess && isAtCurrentRate (rate))
            return;
    }

    if (source == nullptr || clockSelector == nullptr)
        return;

    // A read that fails decides nothing: the clock in use stays.
    bool valid = false;
    if (source->isClockValid (valid) != UacLib::statusSuccess)
        return;

    bool usable = valid;
    // The internal clock only has to be valid; an external one must also run at the current rate.
    if (usable && target != internalClock)
    {
        if (source->getSampleRate (rate) != UacLib::statusSuccess)
            return;

        usable = isAtCurrentRate (rate);
    }

    // Example: at 48000 with a preferred optical clock reporting 44100, the internal clock is
    // selected unless it already is. The preference itself stays, so a later call can go back to
    // the optical clock once the rates agree. currentClockSource is not set here but by
    // readCurrentClock, after the selector reports its change.
    if (usable)
        clockSelector->selectClockSource (target);
    else if (currentClockSource != internalClock)
        clockSelector->selectClockSource (internalClock);
}

void SystemModel::readCurrentClock()
{
    UacLib::UacClockSource* selected = nullptr;
    // If the selector cannot be read or has nothing selected, the last known id is kept.
    if (clockSelector != nullptr && clockSelector->getSelectedClockSource (selected) == UacLib::statusSuccess && selected != nullptr)
        currentClockSource = selected->getId();
}

void SystemModel::clockSelectorChanged (UacLib::UacClockSelector*)
{
    readCurrentClock();
    // A selection made elsewhere is thus turned back to the preferred clock if that is usable.
    // This settles: once the target is selected and good, or the internal clock has replaced an
    // unusable one, applyClockSource selects nothing more.
    applyClockSource();
}

void SystemModel::clockSourceRateChanged (UacLib::UacClockSource*)
{
    // Returns early when the interface's rounded rate is unchanged, yet this source's own rate may
    // have moved, so the states and the selection are still worked out below.
    timerCallback();
    updateClockStates();
    applyClockSource();
}

void SystemModel::clockSourceValidityChanged (UacLib::UacClockSource*)
{
    updateClockStates();
    applyClockSource();
}

void SystemModel::setClockSource (int clockId)
{
    if (clockId == preferredClockSource)
        return;

    preferredClockSource = clockId;
    // The preference is stored and announced even if the clock cannot be used now and another one
    // stays selected.
    applyClockSource();
    notify (preferredClock);
}

int SystemModel::getClockSourceState (int kind, int port) const
{
    // Kinds other than 1 and ports the product does not have give otherRate; a port the product
    // has but clockStates does not cover gives noClock.
    if (kind != 1 || port < 0 || port >= definition.getNumOpticalInputs())
        return otherRate;

    return port < (int) clockStates.size() ? clockStates[(size_t) port] : noClock;
}

//==============================================================================
int SystemModel::getOpticalInputMode (int port) const
{
    return port >= 0 && port < (int) inputFormats.size() ? inputFormats[(size_t) port] : 0;
}

int SystemModel::getOpticalOutputMode (int port) const
{
    return port >= 0 && port < (int) outputFormats.size() ? outputFormats[(size_t) port] : 0;
}

void SystemModel::setOpticalMode (std::vector<int>& formats, UacLib::UacDescriptor* terminal, int selector, int kind, int port, int format)
{
    // Without a terminal nothing is stored or notified, so the format stays as it was.
    if (terminal == nullptr || port < 0 || port >= (int) formats.size())
        return;

    // Another format is not sent to the terminal, but it is still stored and notified.
    if (format == adat || format == spdif)
        terminal->setControlValue (selector, port, format);

    formats[(size_t) port] = format;
    notifyIndexed (kind, port);
}

void SystemModel::setOpticalInputMode (int port, int format)
{
    setOpticalMode (inputFormats, opticalInput, opticalInputFormatSelector, opticalInputFormat, port, format);
}

void SystemModel::setOpticalOutputMode (int port, int format)
{
    setOpticalMode (outputFormats, opticalOutput, opticalOutputFormatSelector, opticalOutputFormat, port, format);
}

bool SystemModel::isOpticalChannelActive (int channel) const
{
    // An ADAT input carries 8 channels up to 48000 Hz and 4 above. With two ADAT inputs the active
    // channels are 0-7 and 8-15 at 48000, but 0-3 and 4-7 at 96000.
    const int width = currentSampleRate < 48001 ? 8 : 4;
    int base = 0;

    for (size_t i = 0; i < inputFormats.size(); ++i)
    {
        const bool isSpdif = inputFormats[i] == spdif;
        // An S/PDIF input starts at a multiple of 8 whatever the rate: as the second input after
        // an ADAT one at 96000 it has channels 8 and 9, and 4-7 are inactive.
        if (isSpdif)
            base = 8 * (int) i;

        if (channel >= base && channel < base + (isSpdif ? 2 : width))
            return true;

        // Moves on by the full width even after S/PDIF's two channels: at 48000 an ADAT input
        // after it starts at 8, not 2.
        base += width;
    }

    return false;
}

bool SystemModel::isDigitalChannelAvailable (int kind, int channel) const
{
    // Only kind 1 depends on the optical formats and the rate; channels of other kinds are
    // reported as available.
    return kind != 1 || isOpticalChannelActive (channel);
}

//==============================================================================
RoutingModel* SystemModel::getRoutingModel (int output) const
{
    return pairOf (firstUnitPairs, output);
}

RoutingModel* SystemModel::getRoutingModelForOutput (int output) const
{
    // Uses the second routing unit's pairs where there are some, else the first unit's, so callers
    // need not know which units the interface has.
    return pairOf (secondUnitPairs.isEmpty() ? firstUnitPairs : secondUnitPairs, output);
}

int SystemModel::getNumRoutingModels (int unitId) const
{
    return unitId == firstRoutingUnit ? firstUnitPairs.size() : unitId == secondRoutingUnit ? secondUnitPairs.size() : 0;
}
