#pragma once

#include <cstdint>
#include <string_view>

namespace kivsim
{
/** One simulated interface model: its identity. Its units and channels are in
    SimTopology. */
struct SimModel
{
    const char* key;             // command-line and plug-file name, e.g. "kiv8"
    const char* productName;     // USB product string
    uint16_t productId;
    uint16_t defaultRelease;     // bcd device release number
    uint8_t asioOutputs;         // output channels of the driver's ASIO device: the channel
                                 // numbers the interface uses as talkback codes

    static constexpr const char* manufacturer = "Tessmar";

    /** The model with this key or product name (letter case ignored), or null. */
    static const SimModel* find (std::string_view keyOrName) noexcept;
};
} // namespace kivsim
