#pragma once

#include "device/UacTerminalBase.h"

namespace UacLib
{
class UacOutputTerminal : public UacTerminalBase
{
public:
    using UacTerminalBase::UacTerminalBase;

    int getNumChannels() const override { return 0; }
    int getClockSourceIdOffset() const override { return 8; }

    /** bSourceID, byte 7. */
    int getSourceId() const { return getByte (7); }
};
} // namespace UacLib
