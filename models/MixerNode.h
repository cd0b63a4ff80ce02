#pragma once

#include "models/ModelListenerList.h"

#include <functional>

namespace MixerNodeNs
{
/** Lets one mixer node copy another's changes. */
class EventListener
{
public:
    virtual ~EventListener() = default;

    /** parameter 0 gain (dB), 1 pan. */
    virtual void handleNodeEvent (int parameter, double value) = 0;
};
} // namespace MixerNodeNs

/** One crosspoint of the software mixer: an input's send level and pan into one stereo
    mix. The owning input channel sets the push callback, which writes the node's left and
    right crosspoint gains to the mixer unit. */
class MixerNode : public MixerNodeNs::EventListener
{
public:
    enum Parameter
    {
        gainParameter = 0,
        panParameter = 1
    };

    static constexpr double minimumGain = -128.0;
    static constexpr double maximumGain = 6.0;

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void mixerNodeChanged (MixerNode* node, int parameter, double value) = 0;
    };

    MixerNode (std::function<void()> pushCallback, double gain = minimumGain, double pan = 0.5);

    /** Clamps to [-128, +6], stores, pushes, then tells listeners, gain followers and
        followers, changed or not. */
    void setGain (double decibels);

    /** Clamps to [0, 1], stores, pushes, then tells listeners and followers (not gain
        followers). */
    void setPan (double pan);

    /** The follower side: takes a differing value unclamped, pushes and passes a gain on
        to its own gain followers. Equal values end the chain, so mutual followers do not
        loop. */
    void handleNodeEvent (int parameter, double value) override;

    double getGain() const noexcept { return gain; }
    double getPan() const noexcept { return pan; }

    /** Left and right crosspoint gains in dB from the pan law: the centre costs 6 dB per
        side; each side is clamped to [-128, +6]. */
    void getChannelGains (double& left, double& right) const;

    /** Adds once and replays gain and pan. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** A gain follower copies this node's gain (the other channel of a linked pair). */
    void addGainFollower (MixerNodeNs::EventListener* follower);
    void removeGainFollower (MixerNodeNs::EventListener* follower);

    /** A follower copies gain and pan (the artist-mix node following the main mix). */
    void addFollower (MixerNodeNs::EventListener* follower);
    void removeFollower (MixerNodeNs::EventListener* follower);

private:
    void push() const;
    void notifyListeners (int parameter, double value);

    double gain, pan;
    std::function<void()> pushCallback;
    ModelListenerList<Listener> listeners;
    ModelListenerList<MixerNodeNs::EventListener> gainFollowers, followers;

    JUCE_DECLARE_NON_COPYABLE (MixerNode)
};
