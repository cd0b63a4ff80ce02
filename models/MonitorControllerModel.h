#pragma once

#include "device/UacXUTessmarMonitorController.h"
#include "models/ModelListenerList.h"
#include "models/SystemModel.h"
#include "products/CommandIds.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <vector>

class MixerModel;
class ProductDefinition;

namespace UacLib
{
class UacFeatureUnit;
class UacTopology;
} // namespace UacLib

namespace utility
{
class MultiAudioDeviceManager;
}

/** The monitor controller (extension unit 54) of the KIV 8 and KIV 16: cut, dim with its
    attenuation, mono and mono mode, polarity, talkback with its input, main or alternative
    speakers with the trim, the monitor source per cue mix, the hardware function keys, the
    monitored output's volume and headphone cut, and the standalone flag.

    Setters store, write and notify at once; poll (run by the mixer on every tick of the
    polling clock) reads back what the front panel can change and notifies what differs.
    A talkback input on a playback channel opens the talkback audio path: audio captured
    from a chosen device plays into the interface's "ASIO" device on that input's talkback
    code, retried every 2 s until it opens. Message thread only. */
class MonitorControllerModel : private SystemModel::Listener,
                               private juce::Timer
{
public:
    enum Parameter
    {
        cut = 0,
        dim = 1,
        mono = 2,
        monoMode = 3,
        polarity = 4,
        talkback = 5,
        talkbackInput = 6,    // setter only, never replayed
        monitorOutput = 7,    // mainSpeakers or alternativeSpeakers
        level = 8,
        monitoredVolume = 9,
        headphoneCut = 10,
        dimAttenuation = 11,
        monitorSource = 12,   // indexed by cue mix
        anySoloActive = 13,   // replay only
        altMonitorTrim = 14,
        functionKey = 15      // indexed by key
    };

    enum Function
    {
        noFunction = -1,
        monoFunction = 0,
        polarityFunction = 3,
        cutFunction = 4,
        dimFunction = 5,
        talkbackFunction = 7,
        monitorOutputFunction = 12,
        headphoneSourceFunction = 17,
        sourceFunction = 21
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void monitorControllerIndexedChanged (int /*parameter*/, int /*index*/, const juce::var& /*value*/) {}
        virtual void monitorControllerChanged (int parameter, const juce::var& value) = 0;
    };

    static constexpr int unitId = 54;
    static constexpr int retryIntervalMs = 2000;
    static constexpr int noTalkbackCode = 0xFF;
    static constexpr int closeCommand = CommandIds::close, restoreStateCommand = CommandIds::restoreState;
    static constexpr int mainSpeakers = 0, alternativeSpeakers = 1;
    static constexpr double minDimAttenuation = -128.0, maxDimAttenuation = 0.0;
    static constexpr double maxAltMonitorTrim = 12.0;

    /** Finds the unit and the monitored feature unit, reads the standalone flag and gives
        every function key its default function (written). The talkback path starts closed. */
    MonitorControllerModel (MixerModel& mixer, UacLib::UacTopology& topology, const ProductDefinition& definition);
    ~MonitorControllerModel() override;

    /** Follows the system model's optical formats and sample rate (null: none). */
    void attachToSystemModel (SystemModel* systemModel);

    /** Reads dim, cut, talkback, polarity, mono, monitor output, level, then the monitored
        output's volume and mute; failed reads are skipped. */
    void poll();

    /** Adds a listener once and replays the state to it (all but the talkback input). */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    void setCut (bool on);
    void setDim (bool on);
    void setMono (bool on);
    void setPolarity (bool on);
    void setTalkback (bool on);
    /** mainSpeakers or alternativeSpeakers; any other value is skipped. */
    void setMonitorOutput (int output);

    /** 0 to 2; stored only when written successfully. Notifies the stored mode always. */
    void setMonoMode (int mode);

    /** Clamped to [-128, 0] dB; stored only when written successfully. Notifies the stored
        value always. */
    void setDimAttenuation (double decibels);

    /** Clamped to [-12, +12] dB; stored only when written successfully. Notifies the stored
        value always. */
    void setAltMonitorTrim (double decibels);

    /** Makes cue mix c the monitors' source (clearing any other first) or clears it;
        exclusive also clears every input's solo. A cue mix the mixer lacks is ignored. */
    void setMonitorSource (int cueMix, bool on, bool exclusive);
    void clearMonitorSources();

    /** Mutes both channels of headphone pair p of the monitored outputs; a pair whose
        channels are not both monitored outputs is skipped. */
    void setHeadphoneCut (int pair, bool on);

    /** Puts function f on key k, taking it off any other key first. */
    void setFunctionKey (int key, int function);
    void setFunctionKeyByName (int key, const juce::String& name);

    /** A mixer input index or -1. An input on a playback channel also opens the talkback
        audio path on that input's talkback code; an input without a code is ignored. */
    void setTalkbackInput (int input);

    /** Close the talkback audio path before a sample-rate change and reopen it for the
        same input afterwards; the talkback input itself stays as it is. */
    void suspendTalkbackInput();
    void restoreTalkbackInput();

    /** Switches the interface between standalone and software-controlled mode, on products
        that allow it; unless told not to, then runs "Close" or "Restore state". */
    void setSoftwareMixerMode (bool standalone, bool doNotInvoke = false);

    /** Runs an application command; the model calls it asynchronously. */
    void setCommandInvoker (std::function<void (int commandId)> invoker);

    /** The capture device's "DEVICESETUP" state to use when the path opens (null: none). */
    void setDeviceSetupXml (const juce::XmlElement* setup);

    /** The newest capture state: the path's own once it saved one after the last
        setDeviceSetupXml, else a copy of what was set; null when there is none. */
    std::unique_ptr<juce::XmlElement> createDeviceSetupXml() const;

    bool isCut() const noexcept { return cutOn; }
    bool isDimmed() const noexcept { return dimOn; }
    bool isMono() const noexcept { return monoOn; }
    bool isPolarityInverted() const noexcept { return polarityOn; }
    bool isTalkbackOn() const noexcept { return talkbackOn; }
    int getMonoMode() const noexcept { return monoModeValue; }
    int getMonitorOutput() const noexcept { return monitorOutputValue; }
    int getTalkbackInput() const noexcept { return talkbackInputValue; }
    double getDimAttenuation() const noexcept { return dimAttenuationValue; }
    double getAltMonitorTrim() const noexcept { return altMonitorTrimValue; }
    double getLevel() const noexcept { return levelValue; }
    double getMonitoredVolume() const noexcept { return monitoredVolumeValue; }
    bool isHeadphoneCut() const noexcept { return headphoneCutOn; }
    bool isStandalone() const noexcept { return standaloneFlag; }
    bool isMonitorSource (int cueMix) const;
    int getNumMonitorSources() const noexcept { return (int) monitorSources.size(); }
    int getMonitoredOutput() const noexcept { return monitoredOutput; }

    /** Key k's function id; 0 out of range. */
    int getFunctionKey (int key) const;

    /** Key k's function name; "mono" out of range, "no_function" for an unknown id. */
    juce::String getFunctionKeyName (int key) const;
    int getNumFunctionKeys() const noexcept { return numFunctionKeys; }
    bool hasFunctionKeyOption() const;
    bool isFunctionAvailable (int function) const;
    bool hasAltSpeakers() const;

    static juce::String getFunctionName (int function);
    static int getFunctionId (const juce::String& name);

    /** The talkback audio path; its capture side is what the talkback setup chooses from. */
    utility::MultiAudioDeviceManager& getAudioPath() noexcept { return *audioPath; }

    /** Whether a failed open of the talkback path waits for its next try. */
    bool isRetryPending() const noexcept { return isTimerRunning(); }

    /** The retry of the talkback path, as the timer runs it. */
    void timerCallback() override;

private:
    using Controls = UacLib::UacXUTessmarMonitorController;
    using GetFlag = int (Controls::*) (const UacLib::UacExtensionUnit*, bool&) const;
    using SetFlag = int (Controls::*) (const UacLib::UacExtensionUnit*, bool) const;

    void systemIndexedChanged (int kind, int port) override;
    void systemChanged (int kind) override;
    void revalidateTalkbackInput();

    bool isPlaybackInput (int input) const;
    void updateAudioPath (int input, int code);
    bool openAudioPath (int code);

    void setFlag (bool& field, Parameter parameter, SetFlag set, bool on);

    /** Reads through read (Value&) -> status; a value that differs from the field is stored
        and notified. False when the read failed. */
    template <typename Value, typename Read>
    bool refresh (Value& field, Parameter parameter, Read&& read);
    void writeFunctionKey (int key, int function);
    void replayTo (Listener& listener) const;

    void notify (int parameter, const juce::var& value);
    void notifyIndexed (int parameter, int index, const juce::var& value);

    MixerModel& mixer;
    const ProductDefinition& definition;
    Controls controls;
    UacLib::UacExtensionUnit* unit = nullptr;
    UacLib::UacFeatureUnit* monitoredFeatureUnit = nullptr;
    SystemModel* systemModel = nullptr;

    bool cutOn = false, dimOn = false, monoOn = false, polarityOn = false, talkbackOn = false;
    double levelValue = 0, dimAttenuationValue = -15.0, altMonitorTrimValue = 0, monitoredVolumeValue = 0;
    std::vector<bool> monitorSources;
    int monitorOutputValue = 0;
    int talkbackInputValue = -1;
    int suspendedTalkbackInput = -1;
    bool talkbackSuspended = false;
    bool headphoneCutOn = false;
    bool standaloneFlag = false;
    int monitoredOutput = 0;
    bool suppressNextModeChange = false;
    int pendingTalkbackCode = noTalkbackCode;
    int numFunctionKeys = 0;
    std::vector<int> functionKeys;
    int monoModeValue = 0;

    // Values the interface holds but the model has neither read nor written yet: their
    // first setter call writes whatever it is given.
    bool monoModeKnown = false, talkbackInputKnown = false, headphoneCutKnown = false;
    std::vector<bool> functionKeyKnown;

    ModelListenerList<Listener> listeners;
    std::function<void (int)> commandInvoker;

    std::unique_ptr<utility::MultiAudioDeviceManager> audioPath;
    std::unique_ptr<juce::XmlElement> savedCaptureSetup;
    std::unique_ptr<juce::XmlElement> pathStateAtLastSetup; // the path's saved state when the setup was last set

    JUCE_DECLARE_WEAK_REFERENCEABLE (MonitorControllerModel)
    JUCE_DECLARE_NON_COPYABLE (MonitorControllerModel)
};
