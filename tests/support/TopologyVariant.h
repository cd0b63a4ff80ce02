/*
 * Builds a variant of a USB configuration in which chosen audio entities are missing. A Removal
 * says what goes, by id or by subtype, and without walks the descriptors once, copying those that
 * stay into a new buffer and adding up the sizes of those it drops. Apart from the header's
 * length, what stays is copied byte for byte, so a reference to a removed id survives in it.
 */
#pragma once

#include "device/UacTopology.h"
#include "device/UsbConfigurationDescriptor.h"

#include <memory>
#include <set>
#include <vector>

namespace testsupport
{
/** Which AudioControl entities a variant leaves out: by id, or every one of a subtype. */
struct Removal
{
    std::set<int> ids;
    std::set<int> subtypes;

    bool removes (uint8_t subtype, uint8_t id) const { return ids.count (id) > 0 || subtypes.count (subtype) > 0; }
    bool isEmpty() const { return ids.empty() && subtypes.empty(); }
};

inline Removal units (std::set<int> ids) { return { std::move (ids), {} }; }

/** The configuration with the removed entities cut out of its AudioControl block and the
    header's total length shortened to match. */
inline std::unique_ptr<UacLib::UsbConfigurationDescriptor> without (const UacLib::UsbConfigurationDescriptor& configuration,
                                                                    const Removal& removal)
{
    const auto* bytes = configuration.getData();
    const auto length = configuration.getLength();
    std::vector<uint8_t> out;
    size_t headerAt = 0, blockLeft = 0, removed = 0;

    // A zero length byte ends the walk, since a step of that size would never move on.
    for (size_t at = 0; at + 1 < length && bytes[at] > 0;)
    {
        const size_t size = bytes[at];
        const auto type = bytes[at + 1];
        const auto subtype = at + 2 < length ? bytes[at + 2] : 0;
        const auto id = at + 3 < length ? bytes[at + 3] : 0;

        if (type == UacLib::UacTopology::classSpecificInterface && subtype == UacLib::UacTopology::Subtype::headerSubtype && blockLeft == 0)
        {
            headerAt = out.size();
            // Low byte first, and counted in input bytes with the header itself: 0x40, 0x01 gives
            // 320.
            blockLeft = (size_t) (bytes[at + 6] | (bytes[at + 7] << 8));
        }
        const auto inBlock = blockLeft > 0;
        const auto drop = inBlock && type == UacLib::UacTopology::classSpecificInterface
                          && subtype != UacLib::UacTopology::Subtype::headerSubtype && removal.removes (subtype, id);

        if (drop)
            removed += size;
        else
            out.insert (out.end(), bytes + at, bytes + std::min (length, at + size));

        // Dropped entries count too, as the total came from the input; the minimum keeps the
        // unsigned difference from wrapping.
        blockLeft = inBlock ? blockLeft - std::min (blockLeft, size) : 0;
        at += size;
    }

    const auto total = (size_t) (out[headerAt + 6] | (out[headerAt + 7] << 8)) - removed;
    // With a total of 320 and 17 bytes removed, 303 is stored as 0x2F, 0x01.
    out[headerAt + 6] = (uint8_t) total;
    out[headerAt + 7] = (uint8_t) (total >> 8);
    return std::make_unique<UacLib::UsbConfigurationDescriptor> (out.data(), out.size(), configuration.getDevice());
}

} // namespace testsupport
