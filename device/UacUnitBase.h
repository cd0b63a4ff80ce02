#pragma once

#include "device/UacDescriptor.h"

namespace UacLib
{
/** An entity with an id: a terminal, a unit or a clock entity. */
class UacUnitBase : public UacDescriptor
{
public:
    using UacDescriptor::UacDescriptor;

    /** Byte 3; 0 when the descriptor is shorter than 4. */
    int getId() const override { return getByte (3); }
};
} // namespace UacLib
