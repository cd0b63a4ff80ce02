#pragma once

#include "products/ChannelLayoutDefinitionBase.h"

/** Channel layout of the KIV 16: eight microphone, sixteen optical and ten playback inputs, the master mix and four cue mixes. */
class KivRackChannelLayoutDefinition : public ChannelLayoutDefinitionBase
{
public:
    KivRackChannelLayoutDefinition();
};
