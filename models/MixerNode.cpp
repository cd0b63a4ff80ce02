/*
 * Holds the gain and pan of one mixer crosspoint and turns them into left and right levels in dB.
 * A change is stored first, then pushed through the callback, then announced to listeners and
 * followers, so whoever is called back already reads the new value. Followers are nodes themselves
 * and take the change through handleNodeEvent, which stops when the value is already held.
 * Listeners and followers receive the current state as they are added.
 */
#include "models/MixerNode.h"

#include <cmath>

namespace
{
/** The pan law's curve factor, in the single precision the interface's law was tuned in:
    k = 10^-0.3, b = 2 - 4k (about -0.0047488), so that the centre is 0.5011872 (-6.0 dB). */
double panCurve() noexcept
{
    const auto k = (float) std::pow (10.0, (double) -0.3f);
    const float b = 2.0f - 4.0f * k;
    return (double) b;
}

double linearToDecibels (double linear) noexcept
{
    if (linear <= 0.0)
        return MixerNode::minimumGain;

    return juce::jmax (MixerNode::minimumGain, 20.0 * std::log10 (linear));
}
} // namespace

MixerNode::MixerNode (std::function<void()> callback, double initialGain, double initialPan)
    : gain (initialGain), pan (initialPan), pushCallback (std::move (callback))
{
    jassert (pushCallback != nullptr);
}

void MixerNode::push() const
{
    jassert (pushCallback != nullptr);
    // The assertion is gone in release builds, and calling an empty std::function would throw.
    if (pushCallback != nullptr)
        pushCallback();
}

void MixerNode::notifyListeners (int parameter, double value)
{
    listeners.call ([&] (Listener& l) { l.mixerNodeChanged (this, parameter, value); });
}

void MixerNode::setGain (double decibels)
{
    gain = juce::jlimit (minimumGain, maximumGain, decibels);
    push();
    notifyListeners (gainParameter, gain);

    // Captured by value, so a follower that sets this node again during the calls does not alter
    // what the remaining followers receive.
    const auto value = gain;
    gainFollowers.call ([value] (MixerNodeNs::EventListener& f) { f.handleNodeEvent (gainParameter, value); });
    followers.call ([value] (MixerNodeNs::EventListener& f) { f.handleNodeEvent (gainParameter, value); });
}

void MixerNode::setPan (double newPan)
{
    pan = juce::jlimit (0.0, 1.0, newPan);
    push();
    notifyListeners (panParameter, pan);

    const auto value = pan;
    followers.call ([value] (MixerNodeNs::EventListener& f) { f.handleNodeEvent (panParameter, value); });
}

void MixerNode::handleNodeEvent (int parameter, double value)
{
    if (parameter == gainParameter)
    {
        if (value == gain)
            return;

        // Stored before it is passed on: a mutual follower that sends the value back then meets
        // the equality test above.
        gain = value;
        push();
        notifyListeners (gainParameter, gain);
        gainFollowers.call ([value] (MixerNodeNs::EventListener& f) { f.handleNodeEvent (gainParameter, value); });
    }
    else if (parameter == panParameter)
    {
        if (value == pan)
            return;

        pan = value;
        push();
        notifyListeners (panParameter, pan);
    }
}

void MixerNode::getChannelGains (double& left, double& right) const
{
    static const double b = panCurve();

    // With x as the side's share the factor is (b * x + 1 - b) * x: 0 at x = 0, 1 at x = 1 and
    // 0.5011872 at x = 0.5. Pan 0 thus leaves the left at 0 dB and the right at the floor.
    const auto l = (b * (1.0 - pan) + 1.0 - b) * (1.0 - pan);
    const auto r = (b * pan + 1.0 - b) * pan;

    // The sum can leave the range: a side at -128 dB with a gain of -10 dB would be -138 without
    // the clamp.
    left = juce::jlimit (minimumGain, maximumGain, linearToDecibels (l) + gain);
    right = juce::jlimit (minimumGain, maximumGain, linearToDecibels (r) + gain);
}

void MixerNode::addListener (Listener* listener)
{
    if (! listeners.add (listener))
        return;

    listener->mixerNodeChanged (this, gainParameter, gain);
    listener->mixerNodeChanged (this, panParameter, pan);
}

void MixerNode::removeListener (Listener* listener)
{
    listeners.remove (listener);
}

void MixerNode::addGainFollower (MixerNodeNs::EventListener* follower)
{
    if (gainFollowers.add (follower))
        follower->handleNodeEvent (gainParameter, gain);
}

void MixerNode::removeGainFollower (MixerNodeNs::EventListener* follower)
{
    gainFollowers.remove (follower);
}

void MixerNode::addFollower (MixerNodeNs::EventListener* follower)
{
    if (! followers.add (follower))
        return;

    follower->handleNodeEvent (gainParameter, gain);
    follower->handleNodeEvent (panParameter, pan);
}

void MixerNode::removeFollower (MixerNodeNs::EventListener* follower)
{
    followers.remove (follower);
}
