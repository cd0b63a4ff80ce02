#pragma once

#include "products/DesktopRoutingDefinition.h"

/** Routing of the KIV 8: six routing outputs, microphones, DAW channels and loop-back. */
class Kiv8RoutingDefinition : public DesktopRoutingDefinition
{
public:
    Kiv8RoutingDefinition();
};
