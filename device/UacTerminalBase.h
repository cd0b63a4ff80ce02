#pragma once

#include "device/UacAudioUnitBase.h"

namespace UacLib
{
/** An input or output terminal. */
class UacTerminalBase : public UacAudioUnitBase
{
public:
    using UacAudioUnitBase::UacAudioUnitBase;

    /** Position of bCSourceID. */
    virtual int getClockSourceIdOffset() const = 0;

    int getClockSourceId() const { return getByte ((size_t) getClockSourceIdOffset()); }

    /** wTerminalType, bytes 4-5; 0 when the descriptor is shorter than 6. */
    int getTerminalType() const noexcept { return getWord (4); }
};
} // namespace UacLib
