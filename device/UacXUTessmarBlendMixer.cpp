/*
 * Reads and writes the two integer controls through the base class on channel 0, and fetches the
 * levels as one block of unit memory that is decoded here.
 */
#include "device/UacXUTessmarBlendMixer.h"

#include "device/UacStatus.h"

namespace UacLib
{
int UacXUTessmarBlendMixer::getBlend (const UacExtensionUnit* unit, int& value) const       { return getControlValue (unit, blendControl, 0, value); }
int UacXUTessmarBlendMixer::setBlend (const UacExtensionUnit* unit, int value) const        { return setControlValue (unit, blendControl, 0, value); }
int UacXUTessmarBlendMixer::getMonitorPan (const UacExtensionUnit* unit, int& value) const  { return getControlValue (unit, monitorPanControl, 0, value); }
int UacXUTessmarBlendMixer::setMonitorPan (const UacExtensionUnit* unit, int value) const   { return setControlValue (unit, monitorPanControl, 0, value); }

int UacXUTessmarBlendMixer::getLevels (const UacExtensionUnit* unit, uint16_t* levels, int channels) const
{
    // Checked before the size is formed, since a negative count cast to size_t would ask for a
    // huge block.
    if (levels == nullptr || channels <= 0)
        return statusFailure;

    juce::HeapBlock<uint8_t> bytes ((size_t) channels * 2, true);
    const auto status = target (unit).getMemory (levelsMemoryOffset, bytes.get(), (size_t) channels * 2);
    // The caller's array is written only on success. Bytes 0x34, 0x12 give 0x1234 whatever the
    // host's byte order.
    if (status == statusSuccess)
        for (int i = 0; i < channels; ++i)
            levels[i] = (uint16_t) (bytes[2 * i] | (bytes[2 * i + 1] << 8));
    return status;
}
} // namespace UacLib
