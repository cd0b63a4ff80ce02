/*
 * Walks the mixer's input channels in order and hands those of one group to a visitor.
 */
#include "ui/panels/InputChannelGroup.h"

#include "models/InputChannelModel.h"
#include "models/MixerModel.h"

void InputChannelGroup::forEach (const MixerModel* mixer, int group, const Visitor& visit)
{
    if (mixer == nullptr)
        return;

    int place = 0;
    for (int i = 0; i < mixer->getNumInputChannels(); ++i)
    {
        auto* channel = mixer->getInputChannel (i);
        if (channel == nullptr || channel->getGroup() != group)
            continue;

        const bool pair = channel->isLinkable();
        visit (*channel, pair ? mixer->getInputChannel (i + 1) : nullptr, place);
        place += pair ? 2 : 1;
        // Steps over the partner already handed out: a linkable channel 0, then a single channel
        // 2, get places 0 and 2.
        i += pair ? 1 : 0;
    }
}
