#pragma once

#include "device/UacUnitBase.h"

namespace UacLib
{
/** An entity on the audio path: a terminal, a mixer, feature or extension unit. */
class UacAudioUnitBase : public UacUnitBase
{
public:
    using UacUnitBase::UacUnitBase;

    /** The number of logical channels the entity puts out. */
    virtual int getNumChannels() const = 0;
};
} // namespace UacLib
