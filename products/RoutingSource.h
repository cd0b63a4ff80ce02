#pragma once

namespace QoroTypes
{
/** One source of the routing matrix: type 0 a direct channel, 1 the main mix, 2 the
    alternative speakers, 3 a cue mix (index = cue number), 5 a microphone input.
    {-1, -1} is no source. */
struct RoutingSource
{
    int type = -1;
    int index = -1;

    bool operator== (const RoutingSource& other) const noexcept { return type == other.type && index == other.index; }
    bool operator!= (const RoutingSource& other) const noexcept { return ! operator== (other); }
};
} // namespace QoroTypes
