#pragma once

#include "products/RoutingSource.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class BlendMixerModel;
class InputControlModel;
class MixerModel;
class MonitorControllerModel;
class OutputControlModel;
class ProductDefinition;
class RoutingModel;
class SystemModel;

namespace UacLib
{
class UacTopology;
}

/** One connected interface while the application serves it: the state model of every unit
    it has, the driver's streaming mode, and the driver-level commands (buffer size, sample
    rate, clock source, loop-back source, standalone state, software mixer mode, artist mix)
    completed by the product definition's own. The topology belongs to the caller and must
    outlive this object. Message thread only. */
class TessmarInterface : public juce::ApplicationCommandTarget
{
public:
    /** Builds the models the topology calls for, sets streaming mode 2, registers the
        commands with commandManager (none when null) and starts the mixer's polling. */
    TessmarInterface (UacLib::UacTopology& topology, const ProductDefinition& definition,
                      juce::ApplicationCommandManager* commandManager);

    /** Deletes the mixer first (its channels and monitor controller leave the input-control
        and system models), then the other models; takes its commands back from the
        command manager. */
    ~TessmarInterface() override;

    MixerModel* getMixerModel() const noexcept { return mixerModel.get(); }
    SystemModel* getSystemModel() const noexcept { return systemModel.get(); }
    BlendMixerModel* getBlendMixerModel() const noexcept { return blendMixerModel.get(); }
    InputControlModel* getInputControlModel() const noexcept { return inputControlModel.get(); }
    OutputControlModel* getOutputControlModel() const noexcept { return outputControlModel.get(); }
    const ProductDefinition& getProductDefinition() const noexcept { return definition; }
    UacLib::UacTopology& getTopology() const noexcept { return topology; }

    /** The mixer's monitor controller; null without either. */
    MonitorControllerModel* getMonitorControllerModel() const noexcept;

    // juce::ApplicationCommandTarget
    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& info) override;
    bool perform (const juce::ApplicationCommandTarget::InvocationInfo& info) override;

    /** The driver's current ASIO buffer size is n; false when it cannot be read. */
    bool isBufferSize (int n) const;

    /** The driver lists n among its buffer sizes; false when it cannot be asked. */
    bool isBufferSizeAvailable (int n) const;

    /** The driver's current sample rate is exactly rate; false when it cannot be read. */
    bool isSampleRate (int rate) const;

    /** The routing pair of the product's loop-back output; null without one. */
    RoutingModel* getLoopBackRoutingModel() const;

    /** The loop-back pair's source; {-1, -1} without the pair. */
    QoroTypes::RoutingSource getLoopBackSource() const;

    /** Sets the loop-back pair's source; a source of type -1 or a missing pair changes nothing. */
    void setLoopBackSource (const QoroTypes::RoutingSource source);

    /** True without a monitor controller, else while the interface is software-controlled. */
    bool isSoftwareMixerModeTicked() const;
    void setSoftwareMixerMode (bool softwareControlled);

    /** Close and reopen the talkback audio path around a driver-level change. */
    void suspendTalkback();
    void restoreTalkback();

    static constexpr int streamingMode = 2;
    static constexpr int firstBufferSize = 16;

    /** The sample rate of a sample-rate command; 0 for another id. */
    static int sampleRateForCommand (juce::CommandID commandId) noexcept;

    /** The buffer size of a buffer-size command (16 to 8192); 0 for another id. */
    static int bufferSizeForCommand (juce::CommandID commandId) noexcept;

private:
    /** The loop-back source a loop-back command sets; {-1, -1} for another id. */
    static QoroTypes::RoutingSource loopBackSourceForCommand (juce::CommandID commandId) noexcept;

    bool isPreferredClock (int clockId) const;

    /** Changes the driver's sample rate with the talkback path closed. */
    void changeSampleRate (int rate);

    std::unique_ptr<SystemModel> systemModel;
    std::unique_ptr<BlendMixerModel> blendMixerModel;
    std::unique_ptr<InputControlModel> inputControlModel;
    std::unique_ptr<OutputControlModel> outputControlModel;
    std::unique_ptr<MixerModel> mixerModel;

    UacLib::UacTopology& topology;
    const ProductDefinition& definition;
    juce::ApplicationCommandManager* commandManager;

    JUCE_DECLARE_NON_COPYABLE (TessmarInterface)
};
