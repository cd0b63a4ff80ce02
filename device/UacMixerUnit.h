#pragma once

#include "device/UacAudioDestinationMultipleSources.h"

namespace UacLib
{
/** A mixer unit: one gain per crosspoint of its input channels and output channels, and
    the interface's level and clip meters as memory blocks. */
class UacMixerUnit : public UacAudioDestinationMultipleSources
{
public:
    using UacAudioDestinationMultipleSources::UacAudioDestinationMultipleSources;

    int getNumInputPinsOffset() const override { return 4; }
    int getFirstSourceIdOffset() const override { return 5; }

    static constexpr int mixerControl = 1;

    /** Memory offsets of the meters (GET MEM): 16-bit level words of every input channel
        and of every output, one clip byte per input channel and per output. */
    enum MemoryBlock
    {
        inputLevels = 0,
        outputLevels = 1,
        inputClips = 2,
        outputClips = 3
    };

    /** The crosspoint channel of input channel i and output o: i x outputs + o; -1 when it
        does not fit the request's 8-bit channel or either index is negative. */
    int getCrosspointChannel (int input, int output) const;

    /** Writes the crosspoint gain (dB16). A crosspoint beyond channel 255 is refused with 2
        and a diagnostic line. */
    int setMixerGain (int input, int output, double decibels) const;
};
} // namespace UacLib
