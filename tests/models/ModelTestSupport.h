#pragma once

// Shared helpers of the model tests: a simulated interface opened with its product
// definition, the class requests it received, and listeners that record what they hear.

#include "models/ProductDictionary.h"
#include "tests/device/OpenedInterface.h"

#include <juce_core/juce_core.h>

#include <ostream>
#include <vector>

namespace modeltests
{
/** A simulated interface opened and parsed, with the definition the registry gives it. */
struct ModelInterface : testsupport::OpenedInterface
{
    explicit ModelInterface (const std::string& model)
        : OpenedInterface (model),
          definition (ProductDictionary::getInstance()->findProductForDevice (device))
    {
    }

    const ProductDefinition* definition;
};

/** A SET CUR the interface received, its bytes read as a little-endian signed number. */
struct Write
{
    int entity, selector, channel;
    int64_t value;

    bool operator== (const Write& o) const
    {
        return entity == o.entity && selector == o.selector && channel == o.channel && value == o.value;
    }
};

inline std::ostream& operator<< (std::ostream& os, const Write& w)
{
    return os << "{unit " << w.entity << ", selector " << w.selector << ", channel " << w.channel << ", " << w.value << "}";
}

inline int64_t valueOf (const KivSimRequest& r)
{
    const auto n = std::min<uint32_t> (r.length, 8);
    uint64_t v = 0;
    for (uint32_t i = 0; i < n; ++i)
        v |= (uint64_t) r.data[i] << (8 * i);

    if (n == 4)
        return (int32_t) v;
    return (int64_t) v;
}

/** Every SET the interface received, oldest first. */
inline std::vector<Write> writes (const testsupport::OpenedInterface& i)
{
    std::vector<Write> result;
    for (auto& r : i.log())
        if (r.isSet)
            result.push_back ({ r.entity, r.selector, r.channel, valueOf (r) });
    return result;
}

/** Every SET to one entity, oldest first. */
inline std::vector<Write> writesTo (const testsupport::OpenedInterface& i, int entity)
{
    std::vector<Write> result;
    for (auto& w : writes (i))
        if (w.entity == entity)
            result.push_back (w);
    return result;
}

/** A request as {entity, selector, channel}, for the order of reads. */
struct Address
{
    int entity, selector, channel;
    bool operator== (const Address& o) const { return entity == o.entity && selector == o.selector && channel == o.channel; }
};

inline std::ostream& operator<< (std::ostream& os, const Address& a)
{
    return os << "{" << a.entity << ", " << a.selector << ", " << a.channel << "}";
}

/** Every GET CUR the interface received, oldest first. */
inline std::vector<Address> reads (const testsupport::OpenedInterface& i)
{
    std::vector<Address> result;
    for (auto& r : i.log())
        if (! r.isSet && r.request == 1)
            result.push_back ({ r.entity, r.selector, r.channel });
    return result;
}

/** One notification: parameter, channel, value. */
struct Heard
{
    int parameter, channel;
    juce::var value;

    bool operator== (const Heard& o) const
    {
        return parameter == o.parameter && channel == o.channel && value.isBool() == o.value.isBool() && value == o.value;
    }
};

inline std::ostream& operator<< (std::ostream& os, const Heard& h)
{
    return os << "{" << h.parameter << ", " << h.channel << ", " << h.value.toString() << (h.value.isBool() ? " (bool)" : "") << "}";
}

using HeardList = std::vector<Heard>;

/** The simulated interface's own side: its knobs and buttons, clocks, levels and faults. */
struct FrontPanel
{
    explicit FrontPanel (const testsupport::OpenedInterface& i) : serial (i.serial) {}

    /** A four-byte control turned on the interface itself, whatever the value. */
    void setInt (int entity, int selector, int channel, int32_t value) const
    {
        const uint8_t bytes[] = { (uint8_t) value, (uint8_t) (value >> 8), (uint8_t) (value >> 16), (uint8_t) (value >> 24) };
        EXPECT_EQ (kivsim_set_control (serial.c_str(), (uint8_t) entity, (uint8_t) selector, (uint8_t) channel, bytes, 4), 0u);
    }

    /** An external clock running at rate, or gone invalid. */
    void setClock (int clockId, uint32_t rate, bool valid) const
    {
        EXPECT_EQ (kivsim_set_clock (serial.c_str(), (uint8_t) clockId, rate, valid ? 1 : 0), 0u);
    }

    /** The level words of a memory block, from then on holding still. */
    void setLevels (int entity, int offset, std::vector<uint16_t> words) const
    {
        std::vector<uint8_t> bytes;
        for (auto w : words)
            bytes.insert (bytes.end(), { (uint8_t) w, (uint8_t) (w >> 8) });
        EXPECT_EQ (kivsim_set_memory (serial.c_str(), (uint8_t) entity, (uint8_t) offset, bytes.data(), (uint32_t) bytes.size()), 0u);
    }

    /** The next count reads of the control fail. */
    void failReads (int entity, int selector, int channel, int32_t count = 1) const
    {
        EXPECT_EQ (kivsim_fail_requests (serial.c_str(), KIVSIM_GET, entity, selector, channel, count), 0u);
    }

    std::string serial;
};
} // namespace modeltests
