#pragma once

#include "device/UacExtensionUnit.h"

namespace UacLib
{
/** Base of the vendor extension-unit control sets. A control set holds no state: every
    operation takes the unit it acts on, so any instance serves any unit of its kind.
    Channels count from 0. A null unit fails with 2 (and flags read false). */
class UacXUBase
{
public:
    virtual ~UacXUBase() = default;

    /** The extension code of the units this set serves. */
    virtual int getExtensionCode() const = 0;

    /** GET CUR of a signed 32-bit value. */
    int getControlValue (const UacExtensionUnit* unit, int selector, int channel, int& value) const;

    /** SET CUR of a signed 32-bit value. */
    int setControlValue (const UacExtensionUnit* unit, int selector, int channel, int value) const;

    /** SET CUR of the given bytes. */
    int setControlData (const UacExtensionUnit* unit, int selector, int channel, const void* bytes, size_t length) const;

protected:
    /** The unit, or a detached one whose every request fails. */
    static const UacExtensionUnit& target (const UacExtensionUnit* unit);
};
} // namespace UacLib
