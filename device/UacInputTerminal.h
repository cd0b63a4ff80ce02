#pragma once

#include "device/UacTerminalBase.h"

namespace UacLib
{
class UacInputTerminal : public UacTerminalBase
{
public:
    using UacTerminalBase::UacTerminalBase;

    /** bNrChannels, byte 8; 0 when the descriptor is shorter than 9. */
    int getNumChannels() const override { return getByte (8); }
    int getClockSourceIdOffset() const override { return 7; }
};
} // namespace UacLib
