#pragma once

#include "device/PollingTimer.h"
#include "models/ModelListenerList.h"

#include <juce_core/juce_core.h>

#include <memory>

class InputChannelModel;
class InputControlModel;
class MixerOutputChannelModel;
class MonitorControllerModel;
class ProductDefinition;
class SystemModel;
class TessmarInterface;

namespace UacLib
{
class UacFeatureUnit;
class UacMixerUnit;
class UacTopology;
} // namespace UacLib

/** The interface's software mixer: an input channel for every mixer input and an output
    channel for every mixer output of the product's channel layout, the mixer-wide solo,
    talkback and artist-mix state, and the metering engine: every tick of the polling clock
    reads the level and clip memory of the first mixer unit and hands every value on.
    Stereo mix n is mixer outputs 2n and 2n + 1 counted across the mixer units in order;
    mix 0 is the main mix, the others are the cue mixes. Message thread only. */
class MixerModel : private UacLib::PollingTimer::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The solo state of the mixer changed: every input re-sends its crosspoints. */
        virtual void mixChanged() = 0;

        /** The clip indicators are being reset. */
        virtual void clipIndicatorsReset() = 0;
    };

    /** Builds the channels from the topology's mixer units and the definition's channel
        layout. inputControl is the device object's input-control model (null when the
        interface has no input-control unit); the input channels take their mute and link
        state from it at once. */
    MixerModel (TessmarInterface* device, UacLib::UacTopology& topology, const ProductDefinition& definition,
                InputControlModel* inputControl);
    ~MixerModel() override;

    /** Registers with the polling clock; the monitor controller, when there is one, follows
        the device object's system model (null: none). */
    void startPolling (SystemModel* systemModel = nullptr);

    /** One metering tick: input levels, output levels, input clips, output clips. A failed
        read skips only its own block. */
    void poll() override;

    /** Adds once; nothing is replayed. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    // Channels
    InputChannelModel* getInputChannel (int index) const;
    const juce::OwnedArray<InputChannelModel>& getInputChannels() const noexcept { return inputChannels; }
    int getNumInputChannels() const noexcept { return inputChannels.size(); }
    MixerOutputChannelModel* getOutputChannel (int index) const;
    void getOutputChannels (juce::Array<MixerOutputChannelModel*>& result) const;
    int getNumOutputChannels() const noexcept { return outputChannels.size(); }

    /** For an input in mode 1 (linked left) input + 1, in mode 2 (linked right) input - 1;
        null otherwise and out of range. */
    InputChannelModel* getLinkPartner (int input) const;

    // Layout
    juce::String getDefaultChannelName (int row) const;
    juce::String getPairChannelName (int row) const;
    int countLayoutGroup (int group) const;

    // Mixes
    int getNumStereoMixes() const noexcept { return numStereoMixes; }

    /** The number of cue mixes: stereo mixes - 1, or 0. */
    int getLastMixIndex() const noexcept;

    /** The mixer unit holding mixer output o, and o's channel within it; null and -1 out
        of range. */
    UacLib::UacMixerUnit* getMixerUnitForOutput (int output) const noexcept;
    int getChannelInUnit (int output) const noexcept;
    int getNumMixerOutputs() const noexcept { return numMixerOutputs; }

    /** The model of the monitor-controller unit 54; null without that unit. */
    MonitorControllerModel* getMonitorControllerModel() const noexcept { return monitorController.get(); }
    InputControlModel* getInputControlModel() const noexcept { return inputControl; }
    const UacLib::UacFeatureUnit* getInputFeatureUnit() const noexcept { return inputFeatureUnit; }
    const ProductDefinition& getProductDefinition() const noexcept { return definition; }
    TessmarInterface* getDevice() const noexcept { return device; }

    // Solo
    bool isAnySoloActive() const;

    /** Called by an input whose solo changed. An exclusive solo clears every other input's
        solo and every cue mix's monitor source first. */
    void soloChanged (int input, bool exclusive);

    // Talkback
    /** Puts input i in talkback mode (unlinking its partner first) and returns the previous
        talkback input to mode 0; -1 for none. Other numbers are ignored. */
    void setTalkbackChannel (int input);
    int getTalkbackChannel() const noexcept { return talkbackChannel; }

    // Artist mix (only on products that support it)
    void setArtistMixEnabled (bool enabled);
    void toggleArtistMix();
    bool isArtistMixEnabled() const noexcept { return artistMixEnabled; }

    /** The artist-mix switch for an artist-mix output; true for every other output and
        out of range. */
    bool isOutputActive (int output) const;

    /** Tells every listener clipIndicatorsReset, then resets the clip state of every
        input and output. */
    void resetClipIndicators();

private:
    void buildChannels();
    void applyArtistMix();
    void clearCueMonitorSources();
    void pollMonitorController();

    TessmarInterface* device;
    const ProductDefinition& definition;
    InputControlModel* inputControl;
    std::unique_ptr<MonitorControllerModel> monitorController;

    juce::Array<UacLib::UacMixerUnit*> mixerUnits;
    const UacLib::UacFeatureUnit* inputFeatureUnit = nullptr;
    juce::OwnedArray<InputChannelModel> inputChannels;
    juce::OwnedArray<MixerOutputChannelModel> outputChannels;
    ModelListenerList<Listener> listeners;

    int numMixerOutputs = 0, numStereoMixes = 0, numUnitInputs = 0;
    bool anySolo = false;
    int talkbackChannel = -1;
    bool artistMixEnabled = false;

    // Meter blocks, sized once so that a tick allocates nothing.
    juce::MemoryBlock inputLevels, outputLevels, inputClips, outputClips;

    JUCE_DECLARE_WEAK_REFERENCEABLE (MixerModel)
    JUCE_DECLARE_NON_COPYABLE (MixerModel)
};
