#pragma once

#include "device/UacAudioUnitBase.h"

namespace UacLib
{
/** A unit fed by several input pins: a mixer unit or an extension unit. */
class UacAudioDestinationMultipleSources : public UacAudioUnitBase
{
public:
    using UacAudioUnitBase::UacAudioUnitBase;

    /** Position of bNrInPins. */
    virtual int getNumInputPinsOffset() const = 0;

    /** Position of baSourceID(1). */
    virtual int getFirstSourceIdOffset() const = 0;

    int getNumInputPins() const;

    /** Source id of input pin i (from 0); 0 outside the pins. */
    int getSourceId (int pin) const;

    /** bNrChannels, the byte after the source ids. */
    int getNumChannels() const override;

    /** The channels of every input pin's source entity added up; a source that is not in
        the topology adds nothing. */
    int getTotalInputChannels() const;
};
} // namespace UacLib
