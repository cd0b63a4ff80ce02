#pragma once

#include "device/UacXUBase.h"

namespace UacLib
{
/** The monitor controller (unit 54, extension code 1). Every control is on channel 0
    except the function keys (channel = key) and the alternative-speaker trims (channel =
    output). */
class UacXUTessmarMonitorController : public UacXUBase
{
public:
    static constexpr int extensionCode = 1;

    enum ControlSelector
    {
        monoControl = 0,
        monoModeControl = 1,
        polarityControl = 3,
        cutControl = 4,
        dimControl = 5,
        dimAttenuationControl = 6,
        talkbackControl = 7,
        talkbackInputControl = 8,
        monitorOutputControl = 12,
        functionKeyControl = 16,
        levelControl = 18,
        sourceControl = 21,
        altMonitorTrimControl = 23,
        storeStandaloneStateControl = 24,
        softwareMixerModeControl = 25
    };

    int getExtensionCode() const override { return extensionCode; }

    int getMono (const UacExtensionUnit* unit, bool& on) const;
    int setMono (const UacExtensionUnit* unit, bool on) const;

    /** Mode 0 to 2, one byte. */
    int setMonoMode (const UacExtensionUnit* unit, int mode) const;

    int getPolarity (const UacExtensionUnit* unit, bool& on) const;
    int setPolarity (const UacExtensionUnit* unit, bool on) const;
    int getCut (const UacExtensionUnit* unit, bool& on) const;
    int setCut (const UacExtensionUnit* unit, bool on) const;
    int getDim (const UacExtensionUnit* unit, bool& on) const;
    int setDim (const UacExtensionUnit* unit, bool on) const;
    int setDimAttenuation (const UacExtensionUnit* unit, double decibels) const;
    int getTalkback (const UacExtensionUnit* unit, bool& on) const;
    int setTalkback (const UacExtensionUnit* unit, bool on) const;
    int setTalkbackInput (const UacExtensionUnit* unit, int input) const;

    /** One byte, read raw. */
    int getMonitorOutput (const UacExtensionUnit* unit, int& output) const;
    int setMonitorOutput (const UacExtensionUnit* unit, int output) const;

    /** The function id as a 16-bit little-endian word on channel key. */
    int setFunctionKey (const UacExtensionUnit* unit, int key, int function) const;

    int getLevel (const UacExtensionUnit* unit, double& decibels) const;
    int setSource (const UacExtensionUnit* unit, int source) const;
    int setAltMonitorTrim (const UacExtensionUnit* unit, int output, double decibels) const;

    /** Makes the interface keep its current state when it runs on its own: four zero bytes. */
    int storeStandaloneState (const UacExtensionUnit* unit) const;

    int getSoftwareMixerMode (const UacExtensionUnit* unit, bool& on) const;
    int setSoftwareMixerMode (const UacExtensionUnit* unit, bool on) const;
};
} // namespace UacLib
