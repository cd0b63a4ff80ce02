#pragma once

#include <juce_core/juce_core.h>

class InputChannelModel;
class InputControlModel;
class MixerModel;
class TessmarInterface;

namespace Product
{
/** The parts of the "device" element that the models share: mixer inputs with their mixes,
    mixer outputs, the input-control unit's "inputs" and the loop-back routing. */
struct CommonSettings
{
    struct InputOptions
    {
        bool modeAndCut = true;        // "mode" and "cut"
        bool boostAndPolarity = false; // "gain-boost" and "polarity" where the input has them
    };

    static void writeInputs (const MixerModel& mixer, juce::XmlElement& mixerElement, InputOptions options);
    static void writeOutputs (const MixerModel& mixer, juce::XmlElement& mixerElement);

    /** The inputs of a "mixer" element as the linked-mode models read them: mode, name,
        (gain boost and polarity,) the mixes and the mute. Mix 0 of the two inputs from
        firstLoudInput on defaults to 0 dB, of the others to -128 dB. */
    static void readInputs (TessmarInterface& device, const juce::XmlElement& mixerElement, int firstLoudInput,
                            InputOptions options);
    static void readOutputs (const MixerModel& mixer, const juce::XmlElement& mixerElement);

    /** Every "mix" child with an index in range: gain from "volume", pan from "pan";
        mix 0 takes its own defaults. */
    static void readMixes (InputChannelModel& input, const juce::XmlElement& inputElement, double mix0Gain,
                           double mix0Pan, double otherGain);

    /** The "inputs" element (empty without an input-control model). */
    static void writeInputControls (const InputControlModel* model, juce::XmlElement& device, bool instrument);
    static void readInputControls (InputControlModel* model, const juce::XmlElement& device, bool instrument);

    static void writeLoopBack (const TessmarInterface& device, juce::XmlElement& deviceElement);
    static void readLoopBack (TessmarInterface& device, const juce::XmlElement& deviceElement);

    /** Mode 3 goes through the monitor controller, which keeps the talkback input; without
        one, or when it refuses the input, the input takes its default mode. */
    static void applyMode (TessmarInterface& device, InputChannelModel& input, int mode, int defaultMode);
};
} // namespace Product
