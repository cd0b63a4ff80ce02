#pragma once

#include "device/UacAudioUnitBase.h"

namespace UacLib
{
/** A feature unit. Channel n of its controls is addressed as n + 1 (0 is the master). */
class UacFeatureUnit : public UacAudioUnitBase
{
public:
    using UacAudioUnitBase::UacAudioUnitBase;

    /** bSourceID, byte 4. */
    int getSourceId() const { return getByte (4); }

    /** The channels of its source entity, followed through chains of feature units; 0 when
        the source is not in the topology or the chain runs in a circle. */
    int getNumChannels() const override;

    enum ControlSelector
    {
        muteControl = 1,
        volumeControl = 2,
        inputGainControl = 11,
        phaseInverterControl = 13
    };

    int getMute (int channel, bool& on) const;
    int setMute (int channel, bool on) const;
    int getVolume (int channel, double& decibels) const;
    int setVolume (int channel, double decibels) const;
    int setInputGain (int channel, double decibels) const;
    int setPhaseInvert (int channel, bool on) const;

    /** bmaControls(n + 1), the 32-bit controls bitmap of channel n; 0 when the descriptor
        is too short to hold it. */
    uint32_t getChannelControls (int channel) const;

    /** The control's 2-bit field of bmaControls(n + 1): bit 0 readable, bit 1 writable.
        mask picks the field, either the whole field (3 << 2k) or one of its bits.
        False when the descriptor is too short. */
    bool isControlReadable (int channel, uint32_t mask) const;
    bool isControlWritable (int channel, uint32_t mask) const;

private:
    int getControlField (int channel, uint32_t mask) const;
};
} // namespace UacLib
