#pragma once

#include "device/UacXUBase.h"

namespace UacLib
{
/** Output control (unit 59), through getControlValue / setControlValue per output. */
class UacXUTessmarOutputControl : public UacXUBase
{
public:
    static constexpr int extensionCode = 0;

    enum ControlSelector
    {
        volumeControl = 0,   // dB x 256
        onControl = 1
    };

    int getExtensionCode() const override { return extensionCode; }
};
} // namespace UacLib
