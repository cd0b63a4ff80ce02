#pragma once

#include "device/UacXUBase.h"

namespace UacLib
{
/** Input control (unit 58), through getControlValue / setControlValue per input channel;
    the channel name goes through setControlData as text with its terminating zero. */
class UacXUTessmarInputControl : public UacXUBase
{
public:
    static constexpr int extensionCode = 0;

    enum ControlSelector
    {
        phantomControl = 0,
        gainControl = 1,            // dB x 256
        muteControl = 2,
        linkControl = 3,
        instrumentControl = 4,      // bit flags
        automaticGainControl = 5,   // channel 0
        channelNameControl = 6
    };

    int getExtensionCode() const override { return extensionCode; }
};
} // namespace UacLib
