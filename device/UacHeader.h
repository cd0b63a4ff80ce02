#pragma once

#include "device/UacDescriptor.h"

namespace UacLib
{
/** The AudioControl interface header. */
class UacHeader : public UacDescriptor
{
public:
    using UacDescriptor::UacDescriptor;

    /** wTotalLength: the bytes of the AudioControl block, header included. */
    int getTotalLength() const noexcept { return getWord (6); }
};
} // namespace UacLib
