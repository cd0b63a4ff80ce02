#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace kivsim
{
/** The values of a device's controls, addressed the way class requests address
    them: entity, request code, control selector and channel. A control never
    written reads as zeros. */
class SimControlStore
{
public:
    struct Address
    {
        uint8_t entity, request, selector, channel;
    };

    /** Copies the stored value into dest, zero-filling what it does not cover. */
    void read (Address, uint8_t* dest, uint32_t length) const;

    void write (Address, const uint8_t* source, uint32_t length);

    void writeU32 (Address, uint32_t value);
    uint32_t readU32 (Address) const;

private:
    static uint32_t keyOf (Address a) noexcept;

    std::map<uint32_t, std::vector<uint8_t>> values;
};
} // namespace kivsim
