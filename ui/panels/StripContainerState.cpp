/*
 * Turns the modes of one or two channels into a strip layout number: initial() reads the current
 * modes afresh, while modeReported() compares each report with the channel's last one.
 */
#include "ui/panels/StripContainerState.h"

#include "models/InputChannelModel.h"

StripContainerState::StripContainerState (const InputChannelModel& firstChannel, const InputChannelModel* partnerChannel)
    : first (firstChannel),
      partner (partnerChannel),
      lastFirstMode (firstChannel.getChannelMode()),
      lastPartnerMode (partnerChannel != nullptr ? partnerChannel->getChannelMode() : -1)
{
}

int StripContainerState::initial() const
{
    const int firstMode = first.getChannelMode();

    if (partner == nullptr)
        return firstMode == InputChannelModel::talkback ? 4 : 5;

    if (firstMode == InputChannelModel::linkedLeft || firstMode == InputChannelModel::linkedRight)
        return 1;
    if (firstMode == InputChannelModel::talkback)
        return 2;
    if (partner->getChannelMode() == InputChannelModel::talkback)
        return 3;
    return 0;
}

int StripContainerState::modeReported (const InputChannelModel& channel, int mode)
{
    const bool isFirst = &channel == &first;
    // Whatever is not the first channel counts as the partner.
    int& lastSeen = isFirst ? lastFirstMode : lastPartnerMode;
    const int previousMode = lastSeen;
    // Stored before any return, so a report answered with -1 still counts in the next comparison.
    lastSeen = mode;

    if (mode == previousMode)
        return -1;

    switch (mode)
    {
        case InputChannelModel::talkback:
            return isFirst ? (partner != nullptr ? 2 : 4) : 3;
        case InputChannelModel::linkedLeft:
            return 1;
        case InputChannelModel::mono:
            if (partner == nullptr)
                return 5;
            // A partner leaving talkback gives 0; one going from linked right to mono gives -1,
            // because the first channel's own change gives the 0.
            return (isFirst || previousMode == InputChannelModel::talkback) ? 0 : -1;
        default:
            return -1; // linked right: the first channel's change follows
    }
}
