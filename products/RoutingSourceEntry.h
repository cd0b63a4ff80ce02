#pragma once

#include "products/RoutingSource.h"

#include <juce_core/juce_core.h>

/** One source the routing panels offer: its display name (a line break shows it on two
    lines), the source, whether it may feed one output of a pair alone (mono), and whether
    it is offered on outputs of kind 1 (direct allowed). */
struct RoutingSourceEntry
{
    juce::String name;
    QoroTypes::RoutingSource source;
    bool mono = false;
    bool directAllowed = false;
};
