/*
 * Builds the models one audio interface needs from the entities its topology reports, then turns
 * application commands into calls on those models or on the driver. A command id is classified by
 * range and mapped by arithmetic or a table to a buffer size, a sample rate or a routing source;
 * perform applies that value, and getCommandInfo compares it with the current one to set the tick.
 * No command state is cached here, so ticks follow the driver and the models at each query. Models
 * are optional and are checked for null before use. Construction builds the models, sets the
 * streaming mode, registers the commands and starts polling, in that order.
 */
#include "models/TessmarInterface.h"

#include "device/ClockManager.h"
#include "device/UacStatus.h"
#include "device/UacTopology.h"
#include "device/UacXUTessmarMonitorController.h"
#include "models/BlendMixerModel.h"
#include "models/InputControlModel.h"
#include "models/MixerModel.h"
#include "models/MonitorControllerModel.h"
#include "models/OutputControlModel.h"
#include "models/RoutingModel.h"
#include "models/SystemModel.h"
#include "products/CommandIds.h"
#include "products/ProductDefinition.h"

namespace
{
// Both tables are indexed by the command's distance from sampleRate44k1, so their order must match
// that of the ids: offset 2 gives 88200 and "88.2KHz". A new rate needs an entry in both tables
// and a wider range in isSampleRateCommand.
constexpr int sampleRates[] = { 44100, 48000, 88200, 96000 };
const char* const sampleRateNames[] = { "44.1KHz", "48KHz", "88.2KHz", "96KHz" };

// The range tests rely on the ids of a group being consecutive between the two named bounds; an id
// added outside them falls through to the later branches.
bool isBufferSizeCommand (juce::CommandID id) noexcept
{
    return id >= CommandIds::bufferSize16 && id <= CommandIds::bufferSize8192;
}

bool isSampleRateCommand (juce::CommandID id) noexcept
{
    return id >= CommandIds::sampleRate44k1 && id <= CommandIds::sampleRate96k;
}

bool isLoopBackCommand (juce::CommandID id) noexcept
{
    return id >= CommandIds::loopBackDirect1 && id <= CommandIds::loopBackCueD;
}
} // namespace

TessmarInterface::TessmarInterface (UacLib::UacTopology& t, const ProductDefinition& d,
                                    juce::ApplicationCommandManager* manager)
    : topology (t), definition (d), commandManager (manager)
{
    // A unit the topology lacks leaves its model pointer null, and the getters pass that null on
    // to their callers.
    if (topology.findEntity (InputControlModel::unitId) != nullptr)
        inputControlModel = std::make_unique<InputControlModel> (topology);

    if (topology.findEntity (OutputControlModel::unitId) != nullptr)
        outputControlModel = std::make_unique<OutputControlModel> (topology);

    if (topology.getNumExtensionUnits() > 0)
    {
        // Either a second clock source or routing unit 51 is enough for a system model, but only
        // on a device that has an extension unit.
        if (topology.getNumClockSources() > 1 || topology.findEntity (SystemModel::firstRoutingUnit) != nullptr)
            systemModel = std::make_unique<SystemModel> (this, topology, definition);

        if (topology.findEntity (BlendMixerModel::unitId) != nullptr)
            blendMixerModel = std::make_unique<BlendMixerModel> (topology, definition);
    }

    // After the input-control model, which the mixer's input channels follow.
    if (topology.getNumMixerUnits() > 0)
        mixerModel = std::make_unique<MixerModel> (this, topology, definition, inputControlModel.get());

    // The monitor controller asks the application to close or restore its windows when
    // the interface changes between standalone and software-controlled mode.
    if (auto* monitor = getMonitorControllerModel(); monitor != nullptr && commandManager != nullptr)
        monitor->setCommandInvoker ([manager = commandManager] (int commandId) { manager->invokeDirectly (commandId, false); });

    topology.setStreamingMode (streamingMode);

    // Registration makes JUCE call getAllCommands and getCommandInfo at once, and the latter reads
    // the system, mixer and monitor models, so those must already be built.
    if (commandManager != nullptr)
        commandManager->registerAllCommandsForTarget (this);

    // The system model handed over may be null, since a device can have mixer units without
    // meeting the conditions for one.
    if (mixerModel != nullptr)
        mixerModel->startPolling (systemModel.get());
}

TessmarInterface::~TessmarInterface()
{
    // The ids are gathered through getAllCommands again, so the definition must still be alive and
    // list the same commands as at registration. This runs before the models go, while
    // getCommandInfo could still be answered.
    if (commandManager != nullptr)
    {
        juce::Array<juce::CommandID> commands;
        getAllCommands (commands);

        for (auto id : commands)
            commandManager->removeCommand (id);
    }

    // The mixer's channels and monitor controller leave the input-control and system models.
    mixerModel.reset();
    outputControlModel.reset();
    inputControlModel.reset();
    blendMixerModel.reset();
    systemModel.reset();
}

MonitorControllerModel* TessmarInterface::getMonitorControllerModel() const noexcept
{
    return mixerModel != nullptr ? mixerModel->getMonitorControllerModel() : nullptr;
}

//==============================================================================
int TessmarInterface::bufferSizeForCommand (juce::CommandID commandId) noexcept
{
    // Each step in the id doubles the size, so the ids must follow the powers of two without a
    // gap: offset 0 gives 16, offset 5 gives 16 << 5 = 512 and offset 9 gives 8192.
    return isBufferSizeCommand (commandId) ? firstBufferSize << (commandId - CommandIds::bufferSize16) : 0;
}

int TessmarInterface::sampleRateForCommand (juce::CommandID commandId) noexcept
{
    return isSampleRateCommand (commandId) ? sampleRates[commandId - CommandIds::sampleRate44k1] : 0;
}

// Direct ids advance the index by two, so loopBackDirect3 gives {0, 4} and loopBackDirect9 gives
// {0, 16}; cue ids advance it by one, so loopBackCueC gives {3, 2}. The result serves both to set
// the source and, by equality, to tick the entry, so the two cannot drift apart.
QoroTypes::RoutingSource TessmarInterface::loopBackSourceForCommand (juce::CommandID commandId) noexcept
{
    if (commandId >= CommandIds::loopBackDirect1 && commandId <= CommandIds::loopBackDirect9)
        return { 0, 2 * (commandId - CommandIds::loopBackDirect1) };

    if (commandId == CommandIds::loopBackOptical)
        return { 0, 22 };

    if (commandId == CommandIds::loopBackMainMix)
        return { 1, 0 };

    if (commandId >= CommandIds::loopBackCueA && commandId <= CommandIds::loopBackCueD)
        return { 3, commandId - CommandIds::loopBackCueA };

    return {};
}

void TessmarInterface::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    for (juce::CommandID id = CommandIds::bufferSize16; id <= CommandIds::bufferSize4096; ++id)
        commands.add (id);

    for (juce::CommandID id = CommandIds::sampleRate44k1; id <= CommandIds::sampleRate96k; ++id)
        commands.add (id);

    // Only buffer sizes and sample rates are added above; whether a product offers clock,
    // loop-back or other commands is up to its definition.
    definition.addCommands (commands);
}

void TessmarInterface::getCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& info)
{
    // The definition fills the info first and the branches below overwrite it, so an id that
    // matches none of them keeps what the definition gave.
    definition.getCommandInfo (commandId, info);

    const auto describe = [&info] (const juce::String& shortName, const juce::String& description,
                                   const juce::String& category, bool active, bool ticked)
    {
        info.setInfo (shortName, description, category, 0);
        info.setActive (active);
        info.setTicked (ticked);
    };

    // Loop-back and artist-mix texts stay as the definition gave them.
    const auto mark = [&info] (bool active, bool ticked)
    {
        // Clearing the flags drops whatever the definition set there, as setActive and setTicked
        // each change just their own flag.
        info.flags = 0;
        info.setActive (active);
        info.setTicked (ticked);
    };

    if (isBufferSizeCommand (commandId))
    {
        const auto n = bufferSizeForCommand (commandId);
        // Both tests ask the driver, so a size it does not list is shown disabled, and a failed
        // query leaves the entry disabled or unticked.
        describe (juce::String (n) + " Samples", juce::String (n) + " sample ASIO buffer", "Driver",
                  isBufferSizeAvailable (n), isBufferSize (n));
    }
    else if (isSampleRateCommand (commandId))
    {
        const juce::String name (sampleRateNames[commandId - CommandIds::sampleRate44k1]);
        describe (name, name + " sample rate", "Driver", true, isSampleRate (sampleRateForCommand (commandId)));
    }
    else if (commandId == CommandIds::storeStandaloneState)
    {
        describe ("Store Standalone State", "Store standalone state", "General", true, false);
    }
    else if (commandId == CommandIds::softwareMixerMode)
    {
        describe ("Software Controlled Mixer Mode", "Software Controlled Mixer Mode", "General", true,
                  isSoftwareMixerModeTicked());
    }
    else if (commandId == CommandIds::clockInternal)
    {
        describe ("Internal", "Internal clock source", "Driver", true, isPreferredClock (SystemModel::internalClock));
    }
    else if (commandId == CommandIds::clockOptical1)
    {
        describe ("Optical 1", "Optical 1 clock source", "Driver", true, isPreferredClock (SystemModel::opticalClock1));
    }
    else if (commandId == CommandIds::clockOptical2)
    {
        describe ("Optical 2", "Optical 2 clock source", "Driver", true, isPreferredClock (SystemModel::opticalClock2));
    }
    else if (isLoopBackCommand (commandId))
    {
        // Output 0 stands for the main mix and cue index i for output 2 * (i + 1): loopBackCueA,
        // index 0, tests output 2 and loopBackCueD, index 3, tests output 8. Direct and optical
        // sources stay active.
        const auto source = loopBackSourceForCommand (commandId);
        auto active = true;

        // The main-mix and cue-mix sources follow the outputs that carry them.
        if (commandId == CommandIds::loopBackMainMix)
            active = mixerModel != nullptr && mixerModel->isOutputActive (0);
        else if (commandId >= CommandIds::loopBackCueA)
            active = mixerModel != nullptr && mixerModel->isOutputActive (2 * (source.index + 1));

        // With no loop-back pair the current source is {-1, -1}, which equals none of the direct,
        // optical, main-mix or cue sources, so none of them is ticked.
        mark (active, getLoopBackSource() == source);
    }
    else if (commandId == CommandIds::enableArtistMix)
    {
        mark (true, mixerModel != nullptr && mixerModel->isArtistMixEnabled());
    }
}

// A recognised id returns true even when its model or unit is absent, so JUCE takes the command as
// handled.
bool TessmarInterface::perform (const juce::ApplicationCommandTarget::InvocationInfo& info)
{
    const auto id = info.commandID;

    if (isBufferSizeCommand (id))
    {
        topology.setAsioBufferSize (bufferSizeForCommand (id));
        return true;
    }

    if (isSampleRateCommand (id))
    {
        changeSampleRate (sampleRateForCommand (id));
        return true;
    }

    if (isLoopBackCommand (id))
    {
        setLoopBackSource (loopBackSourceForCommand (id));
        return true;
    }

    switch (id)
    {
        case CommandIds::storeStandaloneState:
            if (auto* unit = topology.findExtensionUnit (UacLib::UacXUTessmarMonitorController::extensionCode,
                                                         MonitorControllerModel::unitId))
                UacLib::UacXUTessmarMonitorController().storeStandaloneState (unit);
            return true;

        case CommandIds::softwareMixerMode:
            // The first argument asks for standalone mode, so passing the present tick toggles the
            // mode: ticked means software-controlled, and true then requests standalone.
            if (auto* monitor = getMonitorControllerModel())
                monitor->setSoftwareMixerMode (isSoftwareMixerModeTicked(), false);
            return true;

        case CommandIds::clockInternal:
        case CommandIds::clockOptical1:
        case CommandIds::clockOptical2:
            if (systemModel != nullptr)
                systemModel->setClockSource (id == CommandIds::clockInternal   ? SystemModel::internalClock
                                             : id == CommandIds::clockOptical1 ? SystemModel::opticalClock1
                                                                               : SystemModel::opticalClock2);
            return true;

        case CommandIds::enableArtistMix:
            if (mixerModel != nullptr)
                mixerModel->toggleArtistMix();
            return true;

        default:
            return false;
    }
}

//==============================================================================
bool TessmarInterface::isBufferSize (int n) const
{
    int size = 0;
    return topology.getAsioBufferSize (size) == UacLib::statusSuccess && size == n;
}

bool TessmarInterface::isBufferSizeAvailable (int n) const
{
    bool supported = false;
    return topology.isAsioBufferSizeSupported (n, supported) == UacLib::statusSuccess && supported;
}

// A negative rate is rejected because the cast would wrap it to a large unsigned value. The match
// is exact, unlike the rounded rate SystemModel keeps: a driver reading of 44099 ticks no entry.
bool TessmarInterface::isSampleRate (int rate) const
{
    uint32_t current = 0;
    return UacLib::ClockManager::getInstance().getCurrentSampleRate (topology, current) == UacLib::statusSuccess
           && rate >= 0 && current == (uint32_t) rate;
}

bool TessmarInterface::isPreferredClock (int clockId) const
{
    return systemModel != nullptr && systemModel->getPreferredClockSource() == clockId;
}

// An output of -1 means the product has no loop-back and must not reach the lookup as an index.
// Callers have to check the result for null.
RoutingModel* TessmarInterface::getLoopBackRoutingModel() const
{
    const auto output = definition.getLoopBackOutput();

    if (systemModel == nullptr || output == -1)
        return nullptr;

    return systemModel->getRoutingModelForOutput (output);
}

QoroTypes::RoutingSource TessmarInterface::getLoopBackSource() const
{
    if (auto* pair = getLoopBackRoutingModel())
        return pair->getSource();

    return {};
}

void TessmarInterface::setLoopBackSource (const QoroTypes::RoutingSource source)
{
    // Type -1 is what loopBackSourceForCommand returns for an id it does not know; stopping here
    // keeps it from being written into the pair.
    if (source.type == -1)
        return;

    if (auto* pair = getLoopBackRoutingModel())
        pair->setSource (source.type, source.index);
}

bool TessmarInterface::isSoftwareMixerModeTicked() const
{
    auto* monitor = getMonitorControllerModel();
    return monitor == nullptr || ! monitor->isStandalone();
}

// Sets the given mode where the menu command toggles. The value is negated because the monitor's
// argument asks for standalone.
void TessmarInterface::setSoftwareMixerMode (bool softwareControlled)
{
    if (auto* monitor = getMonitorControllerModel())
        monitor->setSoftwareMixerMode (! softwareControlled, false);
}

// Each call needs a matching restoreTalkback, as in changeSampleRate; nothing in this class
// reopens the path otherwise.
void TessmarInterface::suspendTalkback()
{
    if (auto* monitor = getMonitorControllerModel())
        monitor->suspendTalkbackInput();
}

void TessmarInterface::restoreTalkback()
{
    if (auto* monitor = getMonitorControllerModel())
        monitor->restoreTalkbackInput();
}

// The restore does not depend on the result of setSampleRate, so a refused rate does not leave
// talkback closed.
void TessmarInterface::changeSampleRate (int rate)
{
    suspendTalkback();
    UacLib::ClockManager::getInstance().setSampleRate (topology, (uint32_t) rate);
    restoreTalkback();
}
