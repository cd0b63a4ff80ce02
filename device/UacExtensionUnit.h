#pragma once

#include "device/UacAudioDestinationMultipleSources.h"

namespace UacLib
{
/** A vendor extension unit; the control sets (UacXUBase and its kinds) address it. */
class UacExtensionUnit : public UacAudioDestinationMultipleSources
{
public:
    using UacAudioDestinationMultipleSources::UacAudioDestinationMultipleSources;

    int getNumInputPinsOffset() const override { return 6; }
    int getFirstSourceIdOffset() const override { return 7; }

    /** wExtensionCode, bytes 4-5; 0 when the descriptor is shorter than 6. */
    int getExtensionCode() const noexcept { return getWord (4); }
};
} // namespace UacLib
