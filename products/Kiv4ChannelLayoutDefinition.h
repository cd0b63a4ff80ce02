#pragma once

#include "products/ChannelLayoutDefinitionBase.h"

/** Channel layout of the KIV 4: two microphone inputs, main outputs and loop-back as inputs, the loop-back mix. */
class Kiv4ChannelLayoutDefinition : public ChannelLayoutDefinitionBase
{
public:
    Kiv4ChannelLayoutDefinition();
};
