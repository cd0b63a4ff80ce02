/*
 * Builds the mixer's channels by matching the product's layout entries to the mixer units, then
 * feeds them level and clip values on each polling tick. It also settles state that spans
 * channels: an input reports its solo here, and the mixer clears other solos or tells its
 * listeners; talkback and the artist mix are switched here and carried out through the channels
 * and their nodes. Construction only prepares this; ticks start with startPolling. An input's
 * position in the array, its input index and its word in the meter block are the same number, and
 * much of the code relies on that.
 */
#include "models/MixerModel.h"

#include "device/DebugLog.h"
#include "device/UacStatus.h"
#include "device/UacTopology.h"
#include "models/InputChannelModel.h"
#include "models/InputControlModel.h"
#include "models/LevelConversion.h"
#include "models/MixerOutputChannelModel.h"
#include "models/MonitorControllerModel.h"
#include "products/ProductChannelLayoutDefinition.h"
#include "products/ProductDefinition.h"

namespace
{
constexpr int usbStreamingTerminal = 0x0101;

/** The feature unit fed by the first input terminal that is not USB streaming. */
const UacLib::UacFeatureUnit* findInputFeatureUnit (const UacLib::UacTopology& topology)
{
    const UacLib::UacInputTerminal* terminal = nullptr;
    for (int i = 0; i < topology.getNumInputTerminals() && terminal == nullptr; ++i)
        if (topology.getInputTerminal (i)->getTerminalType() != usbStreamingTerminal)
            terminal = topology.getInputTerminal (i);

    // The 0 is only for the log line below; the search itself runs only when a terminal was found.
    const auto terminalId = terminal != nullptr ? terminal->getId() : 0;

    if (terminal != nullptr)
        for (int i = 0; i < topology.getNumFeatureUnits(); ++i)
            if (topology.getFeatureUnit (i)->getSourceId() == terminalId)
                return topology.getFeatureUnit (i);

    UacLib::debugLog ("Failed to find FU " + juce::String (topology.getNumFeatureUnits()) + " terminal id "
                      + juce::String (terminalId));
    return nullptr;
}

int clipStateOf (const juce::MemoryBlock& block, int channel)
{
    // A channel past the end of the block counts as clear. The result also goes to input channels,
    // so the clip-state numbers of both channel classes have to agree.
    return (size_t) channel < block.getSize() && block[channel] != 0 ? MixerOutputChannelModel::clipped
                                                                     : MixerOutputChannelModel::clipClear;
}
} // namespace

// The definition is kept by reference and the mixer units as plain pointers that poll
// dereferences, so both must outlive the mixer.
MixerModel::MixerModel (TessmarInterface* owner, UacLib::UacTopology& topology, const ProductDefinition& product,
                        InputControlModel* inputControlModel)
    : device (owner), definition (product), inputControl (inputControlModel)
{
    for (int i = 0; i < topology.getNumMixerUnits(); ++i)
    {
        auto* unit = topology.getMixerUnit (i);
        mixerUnits.add (unit);
        // Outputs and mixes add up over the units, while the input count is the largest of any one
        // unit. Two units with 8 outputs and 18 inputs each give 16 outputs, 8 stereo mixes and 18
        // inputs.
        numMixerOutputs += unit->getNumChannels();
        numStereoMixes += unit->getNumChannels() / 2;
        numUnitInputs = juce::jmax (numUnitInputs, unit->getTotalInputChannels());
    }

    // The monitor controller receives this mixer before any channel exists.
    if (topology.findExtensionUnit (UacLib::UacXUTessmarMonitorController::extensionCode, MonitorControllerModel::unitId) != nullptr)
        monitorController = std::make_unique<MonitorControllerModel> (*this, topology, definition);

    // Set before the channels are built, because their constructor is handed this mixer and can
    // ask it for the feature unit.
    inputFeatureUnit = findInputFeatureUnit (topology);
    buildChannels();

    // The meter blocks cover every input of the first unit and every mixer output.
    inputLevels.setSize ((size_t) (2 * (mixerUnits.isEmpty() ? 0 : mixerUnits[0]->getTotalInputChannels())), true);
    // Clips take one byte per channel where levels take two: 18 inputs need 36 level bytes and 18
    // clip bytes.
    inputClips.setSize (inputLevels.getSize() / 2, true);
    outputLevels.setSize ((size_t) (2 * numMixerOutputs), true);
    outputClips.setSize ((size_t) numMixerOutputs, true);

    // The switch starts off, so this first call sets the outputs inactive and makes the artist
    // sends follow the main mix.
    if (definition.supportsArtistMix())
        applyArtistMix();
}

MixerModel::~MixerModel()
{
    // Unregistering comes first so that no tick reaches a mixer that is being taken apart.
    if (auto* timer = UacLib::PollingTimer::getInstanceWithoutCreating())
        timer->removeListener (this);

    // Cleared by hand while the mixer is still whole. Left to member destruction, the listener
    // list, declared after the channels, would be gone before the input channels, which are
    // themselves mixer listeners.
    monitorController.reset();
    outputChannels.clear();
    inputChannels.clear();
}

void MixerModel::buildChannels()
{
    const auto& entries = definition.getChannelLayoutDefinition().getEntries();

    // Layout entries beyond what the units can take are dropped: 20 input entries with 18 unit
    // inputs give 18 channels. The array size before the add becomes the new channel's input
    // index.
    for (const auto& entry : entries)
        if (entry.type == ChannelLayoutEntry::mixerInput && inputChannels.size() < numUnitInputs)
            inputChannels.add (new InputChannelModel (this, inputChannels.size(), entry, definition.mutesMainMixOnly()));

    auto next = entries.begin();
    // Each call resumes where the last one stopped, so the output entries are handed out in layout
    // order across all units; null means the layout has run out.
    const auto nextOutputEntry = [&]() -> const ChannelLayoutEntry*
    {
        while (next != entries.end() && next->type != ChannelLayoutEntry::mixerOutput)
            ++next;
        return next != entries.end() ? &*next++ : nullptr;
    };

    // The output number runs on across the units while j restarts in each. When the entries run
    // out, the remaining unit channels get no model, so there can be fewer output channels than
    // mixer outputs.
    for (auto* unit : mixerUnits)
        for (int j = 0; j < unit->getNumChannels(); ++j)
            if (const auto* entry = nextOutputEntry())
                outputChannels.add (new MixerOutputChannelModel (this, unit, outputChannels.size(), j, *entry));
}

void MixerModel::startPolling (SystemModel* systemModel)
{
    UacLib::PollingTimer::getInstance()->addListener (this);

    if (monitorController != nullptr && systemModel != nullptr)
        monitorController->attachToSystemModel (systemModel);
}

void MixerModel::poll()
{
    if (mixerUnits.isEmpty())
        return;

    const auto* unit = mixerUnits.getFirst();
    const auto read = [unit] (int offset, juce::MemoryBlock& block)
    {
        // An empty block counts as a failed read, so its channels are left alone.
        return block.getSize() > 0 && unit->getMemory (offset, block.getData(), block.getSize()) == UacLib::statusSuccess;
    };

    if (read (UacLib::UacMixerUnit::inputLevels, inputLevels))
    {
        for (int i = 0; i < inputChannels.size(); ++i)
            inputChannels.getUnchecked (i)->setMeterLevel (
                LevelConversion::levelToDecibels (LevelConversion::levelWordAt (inputLevels.getData(), inputLevels.getSize(), i)));

        // The input-control model decodes the same block itself, taking word i for its own input
        // i.
        if (inputControl != nullptr)
            inputControl->updateMeters (inputLevels);
    }

    if (read (UacLib::UacMixerUnit::outputLevels, outputLevels))
        for (int o = 0; o < outputChannels.size(); ++o)
            outputChannels.getUnchecked (o)->setMeterLevel (
                LevelConversion::levelToDecibels (LevelConversion::levelWordAt (outputLevels.getData(), outputLevels.getSize(), o)));

    if (read (UacLib::UacMixerUnit::inputClips, inputClips))
        for (int i = 0; i < inputChannels.size(); ++i)
            inputChannels.getUnchecked (i)->setClipState (clipStateOf (inputClips, i));

    if (read (UacLib::UacMixerUnit::outputClips, outputClips))
        for (int o = 0; o < outputChannels.size(); ++o)
            outputChannels.getUnchecked (o)->setClipState (clipStateOf (outputClips, o));

    pollMonitorController();
}

void MixerModel::pollMonitorController()
{
    if (monitorController != nullptr)
        monitorController->poll();
}

void MixerModel::clearCueMonitorSources()
{
    if (monitorController == nullptr)
        return;

    // With four stereo mixes getLastMixIndex gives 3, so sources 0 to 2 are cleared, one per cue
    // mix.
    for (int mix = 0; mix < getLastMixIndex(); ++mix)
        monitorController->setMonitorSource (mix, false, false);
}

void MixerModel::addListener (Listener* listener)
{
    listeners.add (listener);
}

void MixerModel::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

InputChannelModel* MixerModel::getInputChannel (int index) const
{
    // OwnedArray gives null for an index out of range, -1 included; the link, solo and talkback
    // code uses this as its range check.
    return inputChannels[index];
}

MixerOutputChannelModel* MixerModel::getOutputChannel (int index) const
{
    return outputChannels[index];
}

void MixerModel::getOutputChannels (juce::Array<MixerOutputChannelModel*>& result) const
{
    result.clearQuick();
    result.addArray (outputChannels.begin(), outputChannels.size());
}

InputChannelModel* MixerModel::getLinkPartner (int input) const
{
    const auto* channel = getInputChannel (input);
    if (channel == nullptr)
        return nullptr;

    switch (channel->getChannelMode())
    {
        // The last input in linked-left mode has no neighbour and gives null.
        case InputChannelModel::linkedLeft:  return getInputChannel (input + 1);
        case InputChannelModel::linkedRight: return getInputChannel (input - 1);
        default:                             return nullptr;
    }
}

juce::String MixerModel::getDefaultChannelName (int row) const
{
    const auto& entries = definition.getChannelLayoutDefinition().getEntries();
    // The row counts all layout entries, inputs and outputs alike, so it is not an input index.
    return row >= 0 && (size_t) row < entries.size() ? entries[(size_t) row].name : juce::String();
}

juce::String MixerModel::getPairChannelName (int row) const
{
    const auto& entries = definition.getChannelLayoutDefinition().getEntries();
    return row >= 0 && (size_t) row < entries.size() ? entries[(size_t) row].pairName : juce::String();
}

int MixerModel::countLayoutGroup (int group) const
{
    const auto& entries = definition.getChannelLayoutDefinition().getEntries();
    return (int) std::count_if (entries.begin(), entries.end(), [group] (const auto& e) { return e.group == group; });
}

int MixerModel::getLastMixIndex() const noexcept
{
    return numStereoMixes > 1 ? numStereoMixes - 1 : 0;
}

UacLib::UacMixerUnit* MixerModel::getMixerUnitForOutput (int output) const noexcept
{
    if (output < 0)
        return nullptr;

    for (auto* unit : mixerUnits)
    {
        if (output < unit->getNumChannels())
            return unit;
        // Takes off the outputs of the units passed. With two units of 8, output 10 becomes 2 and
        // falls in the second; getChannelInUnit makes the same walk and returns that 2.
        output -= unit->getNumChannels();
    }

    return nullptr;
}

int MixerModel::getChannelInUnit (int output) const noexcept
{
    if (output < 0)
        return -1;

    for (auto* unit : mixerUnits)
    {
        if (output < unit->getNumChannels())
            return output;
        output -= unit->getNumChannels();
    }

    return -1;
}

bool MixerModel::isAnySoloActive() const
{
    return std::any_of (inputChannels.begin(), inputChannels.end(), [] (const auto* c) { return c->isSoloed(); });
}

void MixerModel::soloChanged (int input, bool exclusive)
{
    if (exclusive)
    {
        // The others are cleared with exclusive false, so a soloChanged call coming back from them
        // does not enter this branch again.
        for (auto* channel : inputChannels)
            if (channel->getInputIndex() != input)
                channel->setSolo (false, false);

        clearCueMonitorSources();
    }

    if (inputChannels.isEmpty() || getInputChannel (input) == nullptr)
        return;

    const auto soloed = isAnySoloActive();
    // Listeners hear only the first solo going on or the last going off. When input 3's exclusive
    // solo replaces input 1's, some solo is active throughout and no mixChanged is sent.
    if (soloed == anySolo)
        return;

    // While the listeners run, anySolo still holds the old state; isAnySoloActive, worked out from
    // the channels, already gives the new one.
    listeners.call ([] (Listener& l) { l.mixChanged(); });
    anySolo = soloed;
}

void MixerModel::setTalkbackChannel (int input)
{
    // -1 has no channel either, but is let through because it means switching talkback off.
    if (input != -1 && getInputChannel (input) == nullptr)
        return;

    if (auto* previous = getInputChannel (talkbackChannel))
        previous->setChannelMode (InputChannelModel::mono);

    talkbackChannel = input;
    if (input == -1)
        return;

    auto* channel = getInputChannel (input);
    // The partner must be found before the input enters talkback mode, since getLinkPartner goes
    // by the input's current mode and would then return null.
    if (auto* partner = getLinkPartner (input))
        partner->setChannelMode (InputChannelModel::mono);

    channel->setChannelMode (InputChannelModel::talkback);
}

void MixerModel::setArtistMixEnabled (bool enabled)
{
    if (! definition.supportsArtistMix())
        return;

    artistMixEnabled = enabled;
    applyArtistMix();
}

void MixerModel::toggleArtistMix()
{
    setArtistMixEnabled (! artistMixEnabled);
}

void MixerModel::applyArtistMix()
{
    for (auto* output : outputChannels)
        output->setActive (artistMixEnabled);

    // While the artist mix is off its sends copy the main mix's.
    for (auto* input : inputChannels)
    {
        // Node 0 is the input's send to the main mix and node 1 its send to the artist mix; an
        // input lacking either is skipped.
        auto* main = input->getNode (0);
        auto* artist = input->getNode (1);
        if (main == nullptr || artist == nullptr)
            continue;

        if (artistMixEnabled)
            main->removeFollower (artist);
        else
            main->addFollower (artist);
    }
}

bool MixerModel::isOutputActive (int output) const
{
    const auto* channel = getOutputChannel (output);
    if (channel == nullptr || channel->getGroup() != ChannelLayoutEntry::artistMix)
        return true;

    return artistMixEnabled;
}

void MixerModel::resetClipIndicators()
{
    listeners.call ([] (Listener& l) { l.clipIndicatorsReset(); });

    // The poll only sends clipClear or clipped, so clipReset lasts until the next successful read
    // of the clip block.
    for (auto* input : inputChannels)
        input->setClipState (InputChannelModel::clipReset);

    for (auto* output : outputChannels)
        output->setClipState (MixerOutputChannelModel::clipReset);
}
