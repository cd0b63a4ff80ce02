/*
 * Keeps the monitor section's state in step between the interface's extension unit and the
 * listeners. Setters write to the unit and notify, while poll reads part of the state back and
 * notifies differences only. Choosing a playback or external input for talkback also opens an
 * audio path on the computer, which a timer retries while it cannot open. Changes in the system
 * model can clear a talkback input whose digital channel is no longer active. Where the
 * interface's value may not be known yet, a known flag makes the first write go out even if the
 * held value looks equal.
 */
#include "models/MonitorControllerModel.h"

#include "device/DebugLog.h"
#include "device/UacStatus.h"
#include "device/UacTopology.h"
#include "models/InputChannelModel.h"
#include "models/MixerModel.h"
#include "modules/utility/MultiAudioDeviceManager.h"
#include "products/ChannelLayoutEntry.h"
#include "products/ProductDefinition.h"
#include "products/ProductFunctionKeysDefinition.h"
#include "products/ProductRoutingDefinition.h"

#include <algorithm>

namespace
{
constexpr int talkbackCaptureInputs = 2, talkbackPlaybackOutputs = 2;
constexpr int talkbackChannelBits = 16;
constexpr int channelsPerOpticalPort = 8;
constexpr int altMonitorTrimChannel = 1;
constexpr int highestMonitoredOutput = 5;
constexpr int externalInputGroup = 3; // a channel of audio from another device of the computer

const char* const asioTypeName = "ASIO";
const char* const makerWord = "Tessmar";

struct NamedFunction
{
    int id;
    const char* name;
};

// Searched in both directions, by getFunctionName and getFunctionId, so ids and names must each be
// unique. An id not listed reads as "no_function", and an unknown name gives noFunction.
constexpr NamedFunction functionNames[] = {
    { MonitorControllerModel::monoFunction, "mono" },
    { MonitorControllerModel::polarityFunction, "polarity" },
    { MonitorControllerModel::cutFunction, "cut" },
    { MonitorControllerModel::dimFunction, "dim" },
    { MonitorControllerModel::talkbackFunction, "talkback" },
    { MonitorControllerModel::monitorOutputFunction, "monitor_output" },
    { MonitorControllerModel::headphoneSourceFunction, "headphone_src" },
    { MonitorControllerModel::sourceFunction, "source" },
    { MonitorControllerModel::noFunction, "no_function" }
};

// The search runs to the end, so the last unit with the code wins; null when none has it.
UacLib::UacExtensionUnit* findUnit (const UacLib::UacTopology& topology, int extensionCode)
{
    UacLib::UacExtensionUnit* found = nullptr;
    for (int i = 0; i < topology.getNumExtensionUnits(); ++i)
        if (topology.getExtensionUnit (i)->getExtensionCode() == extensionCode)
            found = topology.getExtensionUnit (i);
    return found;
}

/** The last feature unit feeding the first output terminal. */
UacLib::UacFeatureUnit* findMonitoredFeatureUnit (const UacLib::UacTopology& topology)
{
    if (topology.getNumOutputTerminals() == 0)
        return nullptr;

    // Only a feature unit that is the terminal's direct source matches; one further up the chain
    // is not found.
    const auto sourceId = topology.getOutputTerminal (0)->getSourceId();
    UacLib::UacFeatureUnit* found = nullptr;
    for (int i = 0; i < topology.getNumFeatureUnits(); ++i)
        if (topology.getFeatureUnit (i)->getId() == sourceId)
            found = topology.getFeatureUnit (i);
    return found;
}

// The first output from 0 to 5 whose kind is 1: if outputs 0 and 1 are of another kind and 2 is of
// kind 1, the result is 2. Output 0 is the fallback when none matches.
int findMonitoredOutput (const ProductRoutingDefinition& routing)
{
    for (int output = 0; output <= highestMonitoredOutput; ++output)
        if (routing.getOutputKind (output) == 1)
            return output;
    return 0;
}

// Two nulls count as the same, one null does not. With false as the second argument the order of
// attributes matters too.
bool sameXml (const juce::XmlElement* a, const juce::XmlElement* b)
{
    return a == nullptr ? b == nullptr : b != nullptr && a->isEquivalentTo (b, false);
}
} // namespace

MonitorControllerModel::MonitorControllerModel (MixerModel& owner, UacLib::UacTopology& topology,
                                                const ProductDefinition& product)
    : mixer (owner),
      definition (product),
      unit (findUnit (topology, controls.getExtensionCode())),
      monitoredFeatureUnit (findMonitoredFeatureUnit (topology)),
      monitoredOutput (findMonitoredOutput (product.getRoutingDefinition())),
      audioPath (std::make_unique<utility::MultiAudioDeviceManager>())
{
    bool standalone = false;
    // A failed read leaves the flag at its initial value.
    if (controls.getSoftwareMixerMode (unit, standalone) == UacLib::statusSuccess)
        standaloneFlag = standalone;

    // One flag per cue mix, counted from 0: with a last mix index of 4 the flags 0 to 3 stand for
    // mixes 1 to 4, which is why setMonitorSource writes cueMix + 1.
    monitorSources.assign ((size_t) mixer.getLastMixIndex(), false);

    const auto* keys = definition.getFunctionKeysDefinition();
    numFunctionKeys = keys != nullptr ? juce::jmax (0, keys->getNumKeys()) : 0;
    // Keys start as unknown, so the loop below writes each one to the unit even where its default
    // is noFunction. If two keys share a default function, the later key keeps it and the earlier
    // one is cleared.
    functionKeys.assign ((size_t) numFunctionKeys, noFunction);
    functionKeyKnown.assign ((size_t) numFunctionKeys, false);

    for (int k = 0; k < numFunctionKeys; ++k)
        setFunctionKey (k, keys->getDefaultFunction (k));
}

MonitorControllerModel::~MonitorControllerModel()
{
    // The timer stops first, so no retry can reopen the path during teardown. Detaching then keeps
    // the system model from calling a listener that is gone.
    stopTimer();
    attachToSystemModel (nullptr);
    audioPath->close();
    audioPath.reset();
}

void MonitorControllerModel::attachToSystemModel (SystemModel* newSystemModel)
{
    // The old model must be left before the pointer is replaced, or it would keep this listener.
    // Passing null only detaches.
    if (systemModel != nullptr)
        systemModel->removeListener (this);

    systemModel = newSystemModel;

    if (systemModel != nullptr)
        systemModel->addListener (this);
}

//==============================================================================
void MonitorControllerModel::poll()
{
    // Wraps a member getter as the read function refresh expects, bound to this model's unit.
    const auto flag = [this] (GetFlag get) { return [this, get] (bool& on) { return (controls.*get) (unit, on); }; };

    refresh (dimOn, dim, flag (&Controls::getDim));
    refresh (cutOn, cut, flag (&Controls::getCut));
    refresh (talkbackOn, talkback, flag (&Controls::getTalkback));
    refresh (polarityOn, polarity, flag (&Controls::getPolarity));
    refresh (monoOn, mono, flag (&Controls::getMono));
    refresh (monitorOutputValue, monitorOutput, [this] (int& output) { return controls.getMonitorOutput (unit, output); });
    refresh (levelValue, level, [this] (double& decibels) { return controls.getLevel (unit, decibels); });

    if (monitoredFeatureUnit == nullptr)
        return;

    const auto* fu = monitoredFeatureUnit;
    refresh (monitoredVolumeValue, monitoredVolume, [&] (double& decibels) { return fu->getVolume (monitoredOutput, decibels); });

    // A successful read marks the state as known even when nothing changed; from then on
    // setHeadphoneCut may skip a request equal to the held value.
    if (refresh (headphoneCutOn, headphoneCut, [&] (bool& muted) { return fu->getMute (monitoredOutput, muted); }))
        headphoneCutKnown = true;
}

// Reads into a local value, so a failed read changes neither the field nor what listeners know.
// The result tells whether the read succeeded, not whether the value changed.
template <typename Value, typename Read>
bool MonitorControllerModel::refresh (Value& field, Parameter parameter, Read&& read)
{
    Value value {};
    if (read (value) != UacLib::statusSuccess)
        return false;

    if (value != field)
    {
        // Stored before the notification, so a listener that asks the model back gets the new
        // value.
        field = value;
        notify (parameter, value);
    }

    return true;
}

//==============================================================================
void MonitorControllerModel::addListener (Listener* listener)
{
    if (listeners.add (listener))
        replayTo (*listener);
}

void MonitorControllerModel::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

// Sends the current state to one listener, so that it can start without waiting for a change.
// Monitor sources and function keys go out once per index.
void MonitorControllerModel::replayTo (Listener& l) const
{
    l.monitorControllerChanged (level, levelValue);
    l.monitorControllerChanged (cut, cutOn);
    l.monitorControllerChanged (dim, dimOn);
    l.monitorControllerChanged (mono, monoOn);
    l.monitorControllerChanged (polarity, polarityOn);
    l.monitorControllerChanged (talkback, talkbackOn);
    l.monitorControllerChanged (monitorOutput, monitorOutputValue);
    l.monitorControllerChanged (dimAttenuation, dimAttenuationValue);

    for (size_t c = 0; c < monitorSources.size(); ++c)
        l.monitorControllerIndexedChanged (monitorSource, (int) c, (bool) monitorSources[c]);

    // Solo state is not kept here; the mixer is asked at the moment of the replay.
    l.monitorControllerChanged (anySoloActive, mixer.isAnySoloActive());
    l.monitorControllerChanged (altMonitorTrim, altMonitorTrimValue);
    l.monitorControllerChanged (monoMode, monoModeValue);

    for (int k = 0; k < numFunctionKeys; ++k)
        l.monitorControllerIndexedChanged (functionKey, k, functionKeys[(size_t) k]);

    l.monitorControllerChanged (monitoredVolume, monitoredVolumeValue);
    l.monitorControllerChanged (headphoneCut, headphoneCutOn);
}

void MonitorControllerModel::notify (int parameter, const juce::var& value)
{
    listeners.call ([&] (Listener& l) { l.monitorControllerChanged (parameter, value); });
}

void MonitorControllerModel::notifyIndexed (int parameter, int index, const juce::var& value)
{
    listeners.call ([&] (Listener& l) { l.monitorControllerIndexedChanged (parameter, index, value); });
}

//==============================================================================
void MonitorControllerModel::setFlag (bool& field, Parameter parameter, SetFlag set, bool on)
{
    // The field takes the requested value whatever the write returns, and listeners are told even
    // if it is unchanged. The flags set this way are all read back by poll, which corrects one the
    // unit did not take.
    field = on;
    (controls.*set) (unit, on);
    notify (parameter, on);
}

void MonitorControllerModel::setCut (bool on)      { setFlag (cutOn, cut, &Controls::setCut, on); }
void MonitorControllerModel::setDim (bool on)      { setFlag (dimOn, dim, &Controls::setDim, on); }
void MonitorControllerModel::setMono (bool on)     { setFlag (monoOn, mono, &Controls::setMono, on); }
void MonitorControllerModel::setPolarity (bool on) { setFlag (polarityOn, polarity, &Controls::setPolarity, on); }
void MonitorControllerModel::setTalkback (bool on) { setFlag (talkbackOn, talkback, &Controls::setTalkback, on); }

void MonitorControllerModel::setMonitorOutput (int output)
{
    // Any other value is dropped without a write or a notification.
    if (output != mainSpeakers && output != alternativeSpeakers)
        return;

    monitorOutputValue = output;
    controls.setMonitorOutput (unit, output);
    notify (monitorOutput, output);
}

void MonitorControllerModel::setMonoMode (int mode)
{
    const bool valid = mode >= 0 && mode <= 2;
    // Until one write has succeeded the held mode may differ from the unit's, so the first valid
    // mode is sent even if it equals the held one.
    if (valid && (! monoModeKnown || mode != monoModeValue)
        && controls.setMonoMode (unit, mode) == UacLib::statusSuccess)
    {
        monoModeValue = mode;
        monoModeKnown = true;
    }

    // Sent in every case, so a control showing a refused mode returns to the real one: asking for
    // 3 while 1 is held writes nothing and tells listeners 1.
    notify (monoMode, monoModeValue);
}

// Neither level is read back by the poll: a refused write keeps the value the interface holds,
// and the listeners hear that value, so a knob the user moved goes back to it.
void MonitorControllerModel::setDimAttenuation (double decibels)
{
    const auto value = juce::jlimit (minDimAttenuation, maxDimAttenuation, decibels);
    if (controls.setDimAttenuation (unit, value) == UacLib::statusSuccess)
        dimAttenuationValue = value;
    notify (dimAttenuation, dimAttenuationValue);
}

void MonitorControllerModel::setAltMonitorTrim (double decibels)
{
    const auto value = juce::jlimit (-maxAltMonitorTrim, maxAltMonitorTrim, decibels);
    if (controls.setAltMonitorTrim (unit, altMonitorTrimChannel, value) == UacLib::statusSuccess)
        altMonitorTrimValue = value;
    notify (altMonitorTrim, altMonitorTrimValue);
}

//==============================================================================
bool MonitorControllerModel::isMonitorSource (int cueMix) const
{
    return cueMix >= 0 && (size_t) cueMix < monitorSources.size() && monitorSources[(size_t) cueMix];
}

void MonitorControllerModel::setMonitorSource (int cueMix, bool on, bool exclusive)
{
    if (cueMix < 0 || (size_t) cueMix >= monitorSources.size())
        return;

    // Clearing first keeps at most one source on. Going from mix 0 to mix 2 writes 0 and reports
    // mix 0 off, then writes 3 and reports mix 2 on. Choosing the mix that is already on reports
    // it off and on again.
    if (on)
        clearMonitorSources();

    // An exclusive solo of no input clears every input's solo and every cue mix's source.
    if (exclusive)
        mixer.soloChanged (-1, true);

    // The unit counts sources from 1, with 0 for none. This write has to follow the solo call
    // above, which would otherwise clear the source just set.
    controls.setSource (unit, on ? cueMix + 1 : 0);
    monitorSources[(size_t) cueMix] = on;
    notifyIndexed (monitorSource, cueMix, on);
}

void MonitorControllerModel::clearMonitorSources()
{
    for (size_t c = 0; c < monitorSources.size(); ++c)
    {
        if (! monitorSources[c])
            continue;

        // Reached only for a source that is on, so with nothing selected there is neither a write
        // nor a notification.
        controls.setSource (unit, 0);
        monitorSources[c] = false;
        notifyIndexed (monitorSource, (int) c, false);
    }
}

//==============================================================================
void MonitorControllerModel::setHeadphoneCut (int pair, bool on)
{
    // Both channels of the pair must be monitored outputs: a pair outside them would mute
    // the main outputs, the master channel or nothing at all.
    const int last = monitoredOutput + 2 * pair + 1;
    // With monitored output 2, pair 1 means channels 4 and 5, so last is 5 and the unit needs more
    // than 5 channels. Without a feature unit there is no upper limit to check.
    if (pair < 0 || (monitoredFeatureUnit != nullptr && last >= monitoredFeatureUnit->getNumChannels()))
        return;

    // Before the first read or request the held flag says nothing about the interface, so equality
    // counts only once it is known.
    if (headphoneCutKnown && on == headphoneCutOn)
        return;

    headphoneCutOn = on;
    headphoneCutKnown = true;

    // The second channel is tried even if the first fails, and a failure is only logged. For pair
    // 0 the next successful poll takes the flag from the first channel again.
    for (const int channel : { monitoredOutput + 2 * pair, monitoredOutput + 2 * pair + 1 })
        if (monitoredFeatureUnit == nullptr || monitoredFeatureUnit->setMute (channel, on) != UacLib::statusSuccess)
            UacLib::debugLog ("Could not set mute");

    notify (headphoneCut, on);
}

//==============================================================================
int MonitorControllerModel::getFunctionKey (int key) const
{
    return key >= 0 && key < numFunctionKeys ? functionKeys[(size_t) key] : 0;
}

juce::String MonitorControllerModel::getFunctionKeyName (int key) const
{
    return getFunctionName (getFunctionKey (key));
}

juce::String MonitorControllerModel::getFunctionName (int function)
{
    for (const auto& f : functionNames)
        if (f.id == function)
            return f.name;
    return "no_function";
}

int MonitorControllerModel::getFunctionId (const juce::String& name)
{
    for (const auto& f : functionNames)
        if (name == f.name)
            return f.id;
    return noFunction;
}

// Moves a function rather than copying it: with dim on key 0, giving dim to key 2 first writes
// noFunction to key 0 and then dim to key 2, each with its own notification. noFunction is exempt,
// as many keys may be empty.
void MonitorControllerModel::setFunctionKey (int key, int function)
{
    if (key < 0 || key >= numFunctionKeys)
        return;

    // A function sits on one key at most.
    if (function != noFunction)
        for (int other = 0; other < numFunctionKeys; ++other)
            if (other != key && functionKeys[(size_t) other] == function)
                writeFunctionKey (other, noFunction);

    // A key already holding the function is not written again, unless it has never been written at
    // all.
    if (function != functionKeys[(size_t) key] || ! functionKeyKnown[(size_t) key])
        writeFunctionKey (key, function);
}

// Keeps unit, held value, known flag and listeners together for one key. It does not check the
// index, so callers must pass one below numFunctionKeys.
void MonitorControllerModel::writeFunctionKey (int key, int function)
{
    controls.setFunctionKey (unit, key, function);
    functionKeys[(size_t) key] = function;
    functionKeyKnown[(size_t) key] = true;
    notifyIndexed (functionKey, key, function);
}

void MonitorControllerModel::setFunctionKeyByName (int key, const juce::String& name)
{
    setFunctionKey (key, getFunctionId (name));
}

bool MonitorControllerModel::hasFunctionKeyOption() const
{
    const auto* keys = definition.getFunctionKeysDefinition();
    // A product without a function key definition has no such option.
    return keys != nullptr && keys->hasFunctionKeyOption();
}

bool MonitorControllerModel::isFunctionAvailable (int function) const
{
    const auto* keys = definition.getFunctionKeysDefinition();
    return keys != nullptr && keys->isFunctionAvailable (function);
}

bool MonitorControllerModel::hasAltSpeakers() const
{
    const QoroTypes::RoutingSource altSpeakers { 2, 0 };
    // The product counts as having alternative speakers only if the entry found carries the very
    // source that was looked up.
    return definition.getRoutingDefinition().findSource (altSpeakers).source == altSpeakers;
}

//==============================================================================
void MonitorControllerModel::setSoftwareMixerMode (bool standalone, bool doNotInvoke)
{
    if (! definition.supportsSoftwareMixerMode())
        return;

    // Tested before the equality check on purpose. The echo usually carries the mode already held,
    // and returning there first would leave the flag set to swallow the next real change.
    if (suppressNextModeChange)
    {
        suppressNextModeChange = false;
        return;
    }

    if (standalone == standaloneFlag)
        return;

    standaloneFlag = standalone;
    controls.setSoftwareMixerMode (unit, standalone);

    // With no command sent there is no restore and so no echo, hence the suppress flag must stay
    // clear.
    if (doNotInvoke)
        return;

    // Restoring the state sets the mode again: that call is the echo of this one.
    if (! standalone)
        suppressNextModeChange = true;

    // The command runs later on the message thread, after this call has returned. It holds its own
    // copy of the invoker and does not touch this model, which may be gone by then.
    if (auto invoker = commandInvoker)
        juce::MessageManager::callAsync ([invoker, command = standalone ? closeCommand : restoreStateCommand]
                                         { invoker (command); });
}

void MonitorControllerModel::setCommandInvoker (std::function<void (int)> invoker)
{
    commandInvoker = std::move (invoker);
}

//==============================================================================
void MonitorControllerModel::setTalkbackInput (int input)
{
    // -1 means no talkback input and passes; any other index must have a channel in the mixer.
    if (input != -1 && mixer.getInputChannel (input) == nullptr)
        return;

    // The known flag lets the very first choice through even if it equals the initial value.
    if (talkbackInputKnown && input == talkbackInputValue)
        return;

    // An input without a talkback code is refused here, before the held input, the timer or the
    // path has been touched.
    const int code = input == -1 ? noTalkbackCode : definition.getRoutingDefinition().getTalkbackCode (input);
    if (code < 0)
        return;

    // A retry still pending belongs to the previous input.
    stopTimer();

    talkbackInputValue = input;
    talkbackInputKnown = true;
    // May start the retry timer for the new input, so stopping the old timer has to come before
    // it.
    updateAudioPath (input, code);

    controls.setTalkbackInput (unit, code);
    mixer.setTalkbackChannel (input);
    notify (talkbackInput, input);
}

// Tells which inputs need the audio path: those fed by the computer's playback or by another audio
// device. An index without a channel needs none.
bool MonitorControllerModel::isPlaybackInput (int input) const
{
    const auto* channel = mixer.getInputChannel (input);
    return channel != nullptr && (channel->getGroup() == ChannelLayoutEntry::playbackInput || channel->getGroup() == externalInputGroup);
}

// Closing the path after a failed open does not cancel the retry, as the timer belongs to this
// model and not to the path.
void MonitorControllerModel::updateAudioPath (int input, int code)
{
    if (isPlaybackInput (input) && openAudioPath (code))
        return;

    audioPath->close();
}

// True once the path runs. False has two meanings: the code can never open and no timer is
// started, or the device is absent or failed to open and a retry has been scheduled.
bool MonitorControllerModel::openAudioPath (int code)
{
    const auto device = utility::MultiAudioDeviceManager::findOutputDevice (audioPath->getPlaybackDeviceManager(),
                                                                           asioTypeName, makerWord);
    if (device.isNotEmpty())
    {
        const auto setup = utility::MultiAudioDeviceManager::createSingleOutputSetup (asioTypeName, device, code,
                                                                                      talkbackChannelBits);
        // A code beyond the channel mask never opens: nothing to retry.
        if (setup == nullptr)
            return false;

        // initialise returns an error text, so an empty string is success. The saved capture setup
        // may be null when none was set.
        if (audioPath->initialise (talkbackCaptureInputs, talkbackPlaybackOutputs, savedCaptureSetup.get(), setup.get())
                .isEmpty())
            return true;
    }

    // Kept for timerCallback, which has no other way to know which code to open.
    pendingTalkbackCode = code;
    startTimer (retryIntervalMs);
    return false;
}

void MonitorControllerModel::timerCallback()
{
    // Must come before the attempt, because a failed openAudioPath starts the timer again and
    // stopping afterwards would cancel that. Attempts thus repeat until the path opens, the code
    // proves unusable, or a new input or a suspension stops the timer.
    stopTimer();

    if (! openAudioPath (pendingTalkbackCode))
        audioPath->close();
}

void MonitorControllerModel::suspendTalkbackInput()
{
    // Only the audio path goes down. The chosen input stays in force for the unit, the mixer and
    // the listeners, and is remembered so that restoring can tell whether it changed meanwhile.
    suspendedTalkbackInput = talkbackInputValue;
    talkbackSuspended = true;
    stopTimer();
    audioPath->close();
}

void MonitorControllerModel::restoreTalkbackInput()
{
    // Without a suspension before it the call does nothing, so an extra restore does not reopen a
    // running path.
    if (! talkbackSuspended)
        return;

    talkbackSuspended = false;

    // An input chosen meanwhile has set up its own path.
    if (talkbackInputValue != suspendedTalkbackInput || talkbackInputValue == -1)
        return;

    // Calls updateAudioPath directly, since setTalkbackInput would return early for an input that
    // has not changed.
    updateAudioPath (talkbackInputValue, definition.getRoutingDefinition().getTalkbackCode (talkbackInputValue));
}

//==============================================================================
void MonitorControllerModel::systemIndexedChanged (int kind, int)
{
    // A new optical format can change which digital channels exist, whichever port it concerns, so
    // the index is not needed.
    if (kind == SystemModel::opticalInputFormat)
        revalidateTalkbackInput();
}

void MonitorControllerModel::systemChanged (int kind)
{
    if (kind != SystemModel::sampleRate || systemModel == nullptr)
        return;

    // ADAT carries fewer channels at higher sample rates, so a rate change matters only if some
    // port uses it. One check covers all ports, hence the return at the first match.
    for (int port = 0; port < definition.getNumOpticalInputs(); ++port)
        if (systemModel->getOpticalInputMode (port) == SystemModel::adat)
            return revalidateTalkbackInput();
}

void MonitorControllerModel::revalidateTalkbackInput()
{
    // The digital inputs that exist are those the system model says the optical inputs
    // carry (the strips follow the same rule): a talkback input beyond them is cleared.
    const int channel = talkbackInputValue - definition.getFirstDigitalInput();

    // With a first digital input of 10 and two optical inputs, talkback input 13 is channel 3 of 0
    // to 15 and is checked further. Inputs outside that range, such as analogue ones before it, do
    // not depend on the optical ports and stay as they are.
    if (systemModel == nullptr || channel < 0 || channel >= channelsPerOpticalPort * definition.getNumOpticalInputs())
        return;

    // Goes through the normal setter, so the path is closed and the unit, mixer and listeners all
    // learn that there is no talkback input.
    if (! systemModel->isOpticalChannelActive (channel))
        setTalkbackInput (-1);
}

//==============================================================================
void MonitorControllerModel::setDeviceSetupXml (const juce::XmlElement* setup)
{
    // Keeps its own copy, so the caller's element may go away. A path already open is not
    // reopened; the setup serves the next openAudioPath.
    savedCaptureSetup = setup != nullptr ? std::make_unique<juce::XmlElement> (*setup) : nullptr;
    // The path's state at this moment is the mark createDeviceSetupXml compares with to see
    // whether the path has saved anything newer.
    pathStateAtLastSetup = audioPath->createCaptureStateXml();
}

std::unique_ptr<juce::XmlElement> MonitorControllerModel::createDeviceSetupXml() const
{
    // The path saves its capture device's state once that device has run; until then, and
    // when it never opened, the setup that was set is the one to keep.
    auto pathState = audioPath->createCaptureStateXml();
    // A state equal to the mark is older than the setup that was set, and returning it would lose
    // that setup.
    if (pathState != nullptr && ! sameXml (pathState.get(), pathStateAtLastSetup.get()))
        return pathState;

    // The caller owns the result and gets a copy, leaving the saved setup for later opens; null
    // when no setup was set.
    return savedCaptureSetup != nullptr ? std::make_unique<juce::XmlElement> (*savedCaptureSetup) : nullptr;
}
