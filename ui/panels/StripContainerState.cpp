#include "ui/panels/StripContainerState.h"

#include "models/InputChannelModel.h"

int StripContainerState::initial (int firstMode, bool hasPartner, int partnerMode)
{
    if (! hasPartner)
        return firstMode == InputChannelModel::talkback ? 4 : 5;

    if (firstMode == InputChannelModel::linkedLeft || firstMode == InputChannelModel::linkedRight)
        return 1;
    if (firstMode == InputChannelModel::talkback)
        return 2;
    if (partnerMode == InputChannelModel::talkback)
        return 3;
    return 0;
}

int StripContainerState::afterModeChange (bool isFirst, bool hasPartner, int mode, int previousMode)
{
    // The replay on registering, or a repeat, changes nothing.
    if (mode == previousMode)
        return -1;

    switch (mode)
    {
        case InputChannelModel::talkback:
            return isFirst ? (hasPartner ? 2 : 4) : 3;
        case InputChannelModel::linkedLeft:
            return 1;
        case InputChannelModel::mono:
            if (! hasPartner)
                return 5;
            return (isFirst || previousMode == InputChannelModel::talkback) ? 0 : -1;
        default:
            return -1; // linked right: the first channel's change follows
    }
}
