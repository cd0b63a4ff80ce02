#pragma once

#include "device/UsbDescriptor.h"

#include <cstdint>

namespace UacLib
{
class UacTopology;

/** One class-specific AudioControl descriptor of a parsed topology. It sends its own
    class requests (GET CUR, GET MEM, SET CUR) to the topology's device, addressed to
    its entity id; every request returns a device-library status (0, 2, or 5 when the
    device is not open).

    The typed helpers carry the encodings of the interface's controls: flag (one byte,
    true when the read succeeds and the byte is not 0), byte (low 8 bits), int (signed
    32-bit), dB16 (decibels x 256 in a signed 16-bit word), float and unsigned 32-bit,
    all little-endian. */
class UacDescriptor : public UsbDescriptor
{
public:
    UacDescriptor (const UsbDescriptor& descriptor, UacTopology* topology);

    UacTopology* getTopology() const noexcept { return topology; }

    /** The entity id requests are addressed to; 0 for descriptors without one. */
    virtual int getId() const { return 0; }

    /** Position of the entity's string index: its last byte. */
    virtual int getNameIndexOffset() const;

    /** The string index at getNameIndexOffset(). */
    uint8_t getNameIndex() const;

    /** Little-endian 16-bit field at i; 0 unless both bytes lie within the descriptor. */
    uint16_t getWord (size_t i) const noexcept;

    /** Little-endian 32-bit field at i; 0 unless all four bytes lie within the descriptor. */
    uint32_t getLong (size_t i) const noexcept;

    static constexpr uint8_t requestCur = 1;
    static constexpr uint8_t requestMem = 3;

    /** GET: sends length zero bytes; the answer (zeros unless the device filled it) is
        copied to buffer whatever the status. */
    int getControl (int request, int selector, int channel, void* buffer, size_t length) const;
    int getMemory (int offset, void* buffer, size_t length) const;
    int setControl (int request, int selector, int channel, const void* data, size_t length) const;

    /** SET CUR of a signed 32-bit value. */
    int setControlValue (int selector, int channel, int value) const;

    // Typed CUR controls. A "get" fills its out value only on success, except the flag,
    // which reads false on any failure.
    int getFlagControl (int selector, int channel, bool& on) const;
    int setFlagControl (int selector, int channel, bool on) const;
    int getByteControl (int selector, int channel, int& value) const;
    int setByteControl (int selector, int channel, int value) const;
    int setWordControl (int selector, int channel, int value) const;
    int getIntControl (int selector, int channel, int& value) const;
    int getUInt32Control (int selector, int channel, uint32_t& value) const;
    int getDecibelControl (int selector, int channel, double& decibels) const;

    /** Refuses NaN with 2 and a diagnostic line, without a request. */
    int setDecibelControl (int selector, int channel, double decibels) const;
    int setFloatControl (int selector, int channel, float value) const;

    /** Decibels x 256 truncated toward zero and saturated to the 16-bit range;
        false for NaN. */
    static bool encodeDecibels (double decibels, int16_t& word) noexcept;

    /** The word / 256 truncated toward zero: 0xFC80 gives -3, 0xFF80 gives 0. */
    static double decodeDecibels (int16_t word) noexcept;

private:
    /** False, with a diagnostic line, for a selector or channel that does not fit its byte. */
    bool isAddressable (int selector, int channel) const;

    int transfer (bool isGet, int request, uint16_t value, void* buffer, const void* source, size_t length) const;

    UacTopology* topology = nullptr;
};
} // namespace UacLib
