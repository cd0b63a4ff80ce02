#pragma once

#include "models/InputControlModel.h"
#include "models/MixerModel.h"
#include "models/MixerNode.h"
#include "models/ModelListenerList.h"
#include "products/ChannelLayoutEntry.h"

namespace UacLib
{
class UacFeatureUnit;
}

/** One mixer input (a microphone, digital, playback or loop-back channel) with one node
    per stereo mix. It writes a node's crosspoints whenever anything that affects them
    changes: the node, its mute, any solo in the mixer. An analogue input's mute and link
    live in the input-control unit on products that mute every mix. Message thread only. */
class InputChannelModel : public MixerModel::Listener,
                          public InputControlModel::Listener
{
public:
    enum Parameter
    {
        nameParameter = 0,
        muteParameter = 1,
        soloParameter = 2,
        polarityParameter = 3,
        gainBoostParameter = 4,
        meterLevelParameter = 5,
        clipStateParameter = 6,
        modeParameter = 8
    };

    enum Mode
    {
        mono = 0,
        linkedLeft = 1,
        linkedRight = 2,
        talkback = 3
    };

    enum ClipState
    {
        clipReset = 0,
        clipClear = 1,
        clipped = 2
    };

    /** Nodes from this mix on are kept but never written. */
    static constexpr int numWrittenMixes = 8;
    static constexpr double gainBoostDecibels = 10.0;

    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** After every mode change, with the display name. */
        virtual void inputChannelModeChanged (InputChannelModel*, int /*parameter*/, int /*mode*/, const juce::String& /*name*/) {}
        virtual void inputChannelChanged (InputChannelModel*, int /*parameter*/, const juce::var& /*value*/) {}
    };

    InputChannelModel (MixerModel* mixer, int inputIndex, const ChannelLayoutEntry& entry, bool mutesMainMixOnly);
    ~InputChannelModel() override;

    /** The custom name when it is set and differs from the default name; otherwise the
        pair name when linked left; otherwise the default name. */
    juce::String getName() const;
    juce::String getDefaultName() const { return entry.name; }
    juce::String getCustomName() const { return customName; }
    const ChannelLayoutEntry& getLayoutEntry() const noexcept { return entry; }

    /** The pair name clears the custom name; any other text becomes it and is written to
        the input-control unit. */
    void setName (const juce::String& name);

    void setMute (bool on);
    void setSolo (bool on, bool exclusive);

    /** 0 mono, 1 linked left, 2 linked right (linkable inputs only), 3 talkback. */
    void setChannelMode (int mode);

    /** Changed only after a successful write. */
    void setGainBoost (bool on);
    void setPolarity (bool on);

    /** Stored and notified every time. */
    void setMeterLevel (double decibels);
    void setClipState (int state);

    bool hasGainBoost() const;
    bool hasPolarity() const;

    // Nodes; a mix number out of range is ignored.
    int getNumNodes() const noexcept { return nodes.size(); }
    MixerNode* getNode (int mix) const { return nodes[mix]; }
    double getNodeGain (int mix) const;
    double getNodePan (int mix) const;
    void setNodeGain (int mix, double decibels);
    void setNodePan (int mix, double pan);
    void setGainAll (double decibels);
    void setPanAll (double pan);

    /** Writes node n's crosspoints to the mixer unit holding mix n. */
    void pushNode (int mix);

    bool isMuted() const noexcept { return muted; }
    bool isSoloed() const noexcept { return soloed; }
    bool isPolarityInverted() const noexcept { return polarityInverted; }
    bool isGainBoosted() const noexcept { return gainBoosted; }
    bool isLinkable() const noexcept { return entry.linkable; }
    int getChannelMode() const noexcept { return mode; }
    int getGroup() const noexcept { return entry.group; }
    int getIndexInGroup() const noexcept { return entry.index; }
    int getInputIndex() const noexcept { return inputIndex; }
    double getMeterLevel() const noexcept { return meterLevel; }
    int getClipState() const noexcept { return clipState; }
    MixerModel* getMixerModel() const noexcept { return mixer; }
    InputControlModel* getInputControlModel() const noexcept { return inputControl; }

    /** Resets the clip indicators of the whole mixer. */
    void resetClipIndicators();

    /** Adds once and replays name, solo, mute, mode, then gain boost and polarity where
        the input has them. Meters and clips are not replayed. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    // MixerModel::Listener
    void mixChanged() override;
    void clipIndicatorsReset() override {}

    // InputControlModel::Listener: the analogue input's mute and link from the interface.
    void inputControlChanged (InputControlModel* model, int parameter, int channel, const juce::var& value) override;

private:
    bool isAnalogue() const noexcept { return entry.group == ChannelLayoutEntry::analogueInput; }
    bool muteGoesToInputControl() const noexcept { return inputControl != nullptr && ! mutesMainMixOnly; }
    /** False where the mute lives in the input-control unit and the crosspoints keep their gains. */
    bool muteSilencesCrosspoints() const noexcept { return mutesMainMixOnly || ! (isAnalogue() && inputControl != nullptr); }
    void applyMute (bool on, bool reportedByInterface);
    void pushAllNodes();
    InputChannelModel* linkPartnerFor (int linkMode) const;
    bool isLinkedTo (const InputChannelModel& other) const noexcept;
    void followPartner (InputChannelModel& partner, bool follow);
    void notify (int parameter, const juce::var& value);

    MixerModel* mixer;
    const int inputIndex;
    const ChannelLayoutEntry entry;
    const bool mutesMainMixOnly;
    InputControlModel* inputControl;
    const UacLib::UacFeatureUnit* inputFeatureUnit;

    bool muted = false, soloed = false, polarityInverted = false, gainBoosted = false;
    int mode = mono;
    int clipState = clipClear;
    double meterLevel = MixerNode::minimumGain;
    juce::String customName;
    juce::OwnedArray<MixerNode> nodes;
    ModelListenerList<Listener> listeners;

    JUCE_DECLARE_WEAK_REFERENCEABLE (InputChannelModel)
    JUCE_DECLARE_NON_COPYABLE (InputChannelModel)
};
