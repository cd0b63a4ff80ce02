#pragma once

#include "products/DesktopRoutingDefinition.h"

/** Routing of the KIV 4: four routing outputs, microphones, DAW channels and loop-back. */
class Kiv4RoutingDefinition : public DesktopRoutingDefinition
{
public:
    Kiv4RoutingDefinition();
};
