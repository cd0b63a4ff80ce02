/*
 * Passes each operation on to the unit it is given, with one shared detached unit standing in for
 * a null pointer, so callers need no null check.
 */
#include "device/UacXUBase.h"

namespace UacLib
{
const UacExtensionUnit& UacXUBase::target (const UacExtensionUnit* unit)
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const UacExtensionUnit detached (UsbDescriptor (nullptr, 0, nullptr), nullptr);
    return unit != nullptr ? *unit : detached;
}

int UacXUBase::getControlValue (const UacExtensionUnit* unit, int selector, int channel, int& value) const
{
    return target (unit).getIntControl (selector, channel, value);
}

int UacXUBase::setControlValue (const UacExtensionUnit* unit, int selector, int channel, int value) const
{
    return target (unit).setControlValue (selector, channel, value);
}

int UacXUBase::setControlData (const UacExtensionUnit* unit, int selector, int channel, const void* bytes, size_t length) const
{
    return target (unit).setControl (UacDescriptor::requestCur, selector, channel, bytes, length);
}
} // namespace UacLib
