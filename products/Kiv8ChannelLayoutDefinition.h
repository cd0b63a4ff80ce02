#pragma once

#include "products/ChannelLayoutDefinitionBase.h"

/** Channel layout of the KIV 8: four microphone inputs, four playback channels, loop-back, main and artist mixes. */
class Kiv8ChannelLayoutDefinition : public ChannelLayoutDefinitionBase
{
public:
    Kiv8ChannelLayoutDefinition();
};
