/*
 * Holds the state of one mixer input and turns it into crosspoint gains. The input has one node
 * per stereo mix for gain and pan, each given a callback into pushNode, which combines the node
 * with mute and solo and writes the left and right crosspoints. Reports from the interface arrive
 * through inputControlChanged and take the same paths as local changes, except that a reported
 * mute is not written back. The mixer is used without a null check and has to outlive this object.
 */
#include "models/InputChannelModel.h"

#include "device/UacMixerUnit.h"
#include "device/UacStatus.h"
#include "device/UacTopology.h"

namespace
{
// Fields of a feature unit channel's controls bitmap.
constexpr uint32_t inputGainReadable = 1u << 20;
constexpr uint32_t phaseInverterWritable = 1u << 25;

bool isLinkedMode (int mode) noexcept
{
    return mode == InputChannelModel::linkedLeft || mode == InputChannelModel::linkedRight;
}
} // namespace

InputChannelModel::InputChannelModel (MixerModel* owner, int index, const ChannelLayoutEntry& layoutEntry, bool mainMixOnly)
    : mixer (owner),
      inputIndex (index),
      entry (layoutEntry),
      mutesMainMixOnly (mainMixOnly),
      inputControl (owner->getInputControlModel()),
      inputFeatureUnit (owner->getInputFeatureUnit())
{
    // The nodes must exist before the registrations below, because the replayed link state can
    // reach setChannelMode, which walks them.
    for (int n = 0; n < mixer->getNumStereoMixes(); ++n)
        nodes.add (new MixerNode ([this, n] { pushNode (n); }));

    setMute (false);
    setSolo (false, false);

    mixer->addListener (this);

    // The input-control model replays mute and link: the channel starts as the interface is.
    if (inputControl != nullptr)
        inputControl->addListener (this);
}

// Both registrations hold a pointer to this channel, so leaving one in place would let a later
// notification reach a destroyed object.
InputChannelModel::~InputChannelModel()
{
    if (inputControl != nullptr)
        inputControl->removeListener (this);

    mixer->removeListener (this);
}

// A custom name wins unless it equals the channel's default. Otherwise the left half of a linked
// pair shows the pair's name and any other mode the channel's own.
juce::String InputChannelModel::getName() const
{
    if (customName.isNotEmpty() && customName != entry.name)
        return customName;

    return mode == linkedLeft ? entry.pairName : entry.name;
}

void InputChannelModel::setName (const juce::String& name)
{
    // The pair name is not kept as a custom name: clearing it lets the name follow the mode again,
    // so the channel returns to entry.name after an unlink.
    if (name != entry.pairName)
    {
        customName = name;
        if (inputControl != nullptr)
            inputControl->setChannelName (inputIndex, name);
    }
    else
    {
        customName.clear();
    }

    notify (nameParameter, getName());
}

void InputChannelModel::setMute (bool on)
{
    applyMute (on, false);
}

void InputChannelModel::applyMute (bool on, bool reportedByInterface)
{
    if (on == muted)
        return;

    // Stored before the pushes below, because pushNode reads it.
    muted = on;

    // A mute the interface reported is already there: writing it back would only echo it.
    if (! reportedByInterface && muteGoesToInputControl())
        inputControl->setParameter (InputControlModel::mute, inputIndex, on ? 1 : 0);

    // A reported mute alters the gains only where muteSilencesCrosspoints holds; a local change
    // pushes in either case.
    if (! reportedByInterface || muteSilencesCrosspoints())
        pushAllNodes();

    notify (muteParameter, muted);
}

void InputChannelModel::setSolo (bool on, bool exclusive)
{
    if (on == soloed)
        return;

    soloed = on;
    // The mixer is told before the push, because pushNode asks it whether any solo is active.
    mixer->soloChanged (inputIndex, exclusive);
    pushAllNodes();
    notify (soloParameter, soloed);
}

void InputChannelModel::setChannelMode (int newMode)
{
    if (newMode < mono || newMode > talkback || newMode == mode)
        return;

    if (isLinkedMode (newMode) && ! entry.linkable)
        return;

    const auto oldMode = mode;
    // The old mode is asked first, since leaving a pair for mono gives a new mode without a
    // partner: input 2 going from linkedLeft to mono still finds input 3 to unlink from.
    auto* partner = linkPartnerFor (oldMode);
    mode = newMode;
    if (partner == nullptr)
        partner = linkPartnerFor (mode);

    const bool linked = isLinkedMode (mode);
    const bool wasLinked = isLinkedMode (oldMode);

    // Unlink before the new mode's sends are set, so that they do not reach the partner.
    if (wasLinked && ! linked && partner != nullptr)
        followPartner (*partner, false);

    if (mode == talkback)
    {
        // Talkback is silent in mix 0 and goes to the other mixes at 0 dB, centred.
        for (int n = 0; n < nodes.size(); ++n)
        {
            nodes[n]->setGain (n == 0 ? MixerNode::minimumGain : 0.0);
            nodes[n]->setPan (0.5);
        }
    }
    else if (oldMode == talkback)
    {
        // Takes back the 0 dB sends that talkback set, so the input does not stay audible in those
        // mixes.
        setPanAll (0.5);
        setGainAll (MixerNode::minimumGain);
    }
    else
    {
        // Each half of a pair is panned fully to its own side, 0.0 for left and 1.0 for right; the
        // gains stay as they were.
        setPanAll (mode == linkedLeft ? 0.0 : mode == linkedRight ? 1.0 : 0.5);
    }

    notify (modeParameter, mode);
    const auto name = getName();
    listeners.call ([&] (Listener& l) { l.inputChannelModeChanged (this, 0, mode, name); });

    if (linked && ! wasLinked && partner != nullptr)
        followPartner (*partner, true);

    // The mode is already updated here, so if the interface reports this link state back,
    // setChannelMode sees no change and returns.
    if (isAnalogue() && inputControl != nullptr)
        inputControl->setParameter (InputControlModel::stereoLink, entry.index, linked ? 1 : 0);
}

InputChannelModel* InputChannelModel::linkPartnerFor (int linkMode) const
{
    // Found by index rather than through MixerModel::getLinkPartner: while the mixer builds
    // its inputs, this one is not among them yet.
    switch (linkMode)
    {
        case linkedLeft:  return mixer->getInputChannel (inputIndex + 1);
        case linkedRight: return mixer->getInputChannel (inputIndex - 1);
        default:          return nullptr;
    }
}

// Judged by this channel's mode and index alone: input 4 in linkedLeft is linked to input 5,
// whether or not input 5 links back.
bool InputChannelModel::isLinkedTo (const InputChannelModel& other) const noexcept
{
    return (mode == linkedLeft && other.inputIndex == inputIndex + 1)
           || (mode == linkedRight && other.inputIndex == inputIndex - 1);
}

void InputChannelModel::followPartner (InputChannelModel& partner, bool follow)
{
    // A partner that linked to this input before it existed (both take their link from the
    // interface as they are built) could not follow it then: it does so now.
    const bool partnerLinkedHere = follow && partner.isLinkedTo (*this);

    // Nodes are paired mix by mix, up to the shorter of the two lists.
    for (int n = 0; n < juce::jmin (nodes.size(), partner.nodes.size()); ++n)
    {
        if (follow)
        {
            nodes[n]->addGainFollower (partner.nodes[n]);
            if (partnerLinkedHere)
                partner.nodes[n]->addGainFollower (nodes[n]);
        }
        else
        {
            // Removes this side's follower only; the partner's own goes when the partner leaves
            // its linked mode.
            nodes[n]->removeGainFollower (partner.nodes[n]);
        }
    }
}

bool InputChannelModel::hasGainBoost() const
{
    return inputFeatureUnit != nullptr && entry.preampControls
           && inputFeatureUnit->isControlReadable (inputIndex, inputGainReadable);
}

bool InputChannelModel::hasPolarity() const
{
    return inputFeatureUnit != nullptr && inputFeatureUnit->isControlWritable (inputIndex, phaseInverterWritable);
}

void InputChannelModel::setGainBoost (bool on)
{
    if (on == gainBoosted || ! hasGainBoost())
        return;

    // The state changes and is announced only after the unit has accepted the write. A refused
    // write keeps the old state, so the same call can be tried again.
    if (inputFeatureUnit->setInputGain (inputIndex, on ? gainBoostDecibels : 0.0) != UacLib::statusSuccess)
        return;

    gainBoosted = on;
    notify (gainBoostParameter, gainBoosted);
}

void InputChannelModel::setPolarity (bool on)
{
    if (on == polarityInverted || ! hasPolarity())
        return;

    if (inputFeatureUnit->setPhaseInvert (inputIndex, on) != UacLib::statusSuccess)
        return;

    polarityInverted = on;
    notify (polarityParameter, polarityInverted);
}

// Meter level and clip state are announced on every call, even when unchanged, and addListener
// does not replay them.
void InputChannelModel::setMeterLevel (double decibels)
{
    meterLevel = decibels;
    notify (meterLevelParameter, meterLevel);
}

void InputChannelModel::setClipState (int state)
{
    clipState = state;
    notify (clipStateParameter, clipState);
}

// A mix without a node reads as minimum gain, and as centre pan in getNodePan; the setters ignore
// such a mix.
double InputChannelModel::getNodeGain (int mix) const
{
    const auto* node = getNode (mix);
    return node != nullptr ? node->getGain() : MixerNode::minimumGain;
}

double InputChannelModel::getNodePan (int mix) const
{
    const auto* node = getNode (mix);
    return node != nullptr ? node->getPan() : 0.5;
}

void InputChannelModel::setNodeGain (int mix, double decibels)
{
    if (auto* node = getNode (mix))
        node->setGain (decibels);
}

void InputChannelModel::setNodePan (int mix, double pan)
{
    if (auto* node = getNode (mix))
        node->setPan (pan);
}

void InputChannelModel::setGainAll (double decibels)
{
    for (auto* node : nodes)
        node->setGain (decibels);
}

void InputChannelModel::setPanAll (double pan)
{
    for (auto* node : nodes)
        node->setPan (pan);
}

// Muting and soloing change only what is written, not the node. Its gain and pan survive, and the
// next push after the mute or solo ends brings them back.
void InputChannelModel::pushNode (int mix)
{
    // Mixes from numWrittenMixes upwards keep their node settings, but nothing is written for
    // them.
    const auto* node = getNode (mix);
    if (node == nullptr || mix >= numWrittenMixes)
        return;

    double left, right;
    node->getChannelGains (left, right);

    // With mutesMainMixOnly set, a muted input is silenced in mix 0 and still heard in mix 1;
    // without it, the mute covers each written mix. Where muteSilencesCrosspoints is false, the
    // mute leaves the crosspoints alone.
    const bool muteCounts = muted && muteSilencesCrosspoints() && (! mutesMainMixOnly || mix == 0);
    // While any input is soloed, the ones that are not fall silent, under the same main-mix
    // restriction. Mute is judged separately, so an input that is both muted and soloed can still
    // be silenced by its mute.
    const bool soloedOut = ! soloed && (! mutesMainMixOnly || mix == 0) && mixer->isAnySoloActive();

    if (muteCounts || soloedOut)
        left = right = MixerNode::minimumGain;

    // An output without a mixer unit is skipped. The output number is converted to the unit's own
    // channel number before the write.
    const auto write = [this] (int output, double decibels)
    {
        if (const auto* unit = mixer->getMixerUnitForOutput (output))
            unit->setMixerGain (inputIndex, mixer->getChannelInUnit (output), decibels);
    };

    // Mix n feeds outputs 2n and 2n + 1, so mix 1 writes its left gain to output 2 and its right
    // gain to output 3.
    write (2 * mix, left);
    write (2 * mix + 1, right);
}

void InputChannelModel::pushAllNodes()
{
    for (int n = 0; n < nodes.size(); ++n)
        pushNode (n);
}

void InputChannelModel::resetClipIndicators()
{
    mixer->resetClipIndicators();
}

void InputChannelModel::notify (int parameter, const juce::var& value)
{
    listeners.call ([&] (Listener& l) { l.inputChannelChanged (this, parameter, value); });
}

void InputChannelModel::addListener (Listener* listener)
{
    // A listener that was not added gets no replay.
    if (! listeners.add (listener))
        return;

    listener->inputChannelChanged (this, nameParameter, getName());
    listener->inputChannelChanged (this, soloParameter, soloed);
    listener->inputChannelChanged (this, muteParameter, muted);
    listener->inputChannelChanged (this, modeParameter, mode);

    // Gain boost and polarity are replayed only where the input has them, just as their setters
    // act only there.
    if (hasGainBoost())
        listener->inputChannelChanged (this, gainBoostParameter, gainBoosted);

    if (hasPolarity())
        listener->inputChannelChanged (this, polarityParameter, polarityInverted);
}

void InputChannelModel::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void InputChannelModel::mixChanged()
{
    // Solos on other inputs also decide what this input writes, so its crosspoints are worked out
    // again for each mix.
    pushAllNodes();
}

void InputChannelModel::inputControlChanged (InputControlModel*, int parameter, int channel, const juce::var& value)
{
    if (! isAnalogue() || channel != entry.index)
        return;

    // A link report says only on or off, so the side comes from the index: input 4 becomes
    // linkedLeft and input 5 linkedRight. For an entry that is not linkable, setChannelMode
    // refuses the link and the mode stays.
    if (parameter == InputControlModel::mute)
        applyMute ((int) value != 0, true);
    else if (parameter == InputControlModel::stereoLink && mode != talkback)
        // The talkback input is the mixer's and the monitor controller's to change: the link
        // state read back after it left its pair is the echo of that unlink.
        setChannelMode ((int) value == 0 ? mono : (inputIndex % 2 == 0 ? linkedLeft : linkedRight));
}
