#pragma once

#include "ui/panels/PresetManagmentInterface.h"
#include "ui/panels/Serializable.h"

class WindowContentListener;

/** What the mixer window shows: the modern or the classic content.

    Groups: 0 the analogue (microphone) inputs, 1 the digital (optical) inputs, 2 the DAW
    (playback) inputs; the classic content adds 3, its system section; the modern content
    adds 4, the channel-type labels, and 5, the input-control strips. */
class WindowContent : public PresetManagmentInterface,
                      public Serializable
{
public:
    enum Group
    {
        analogueInputs = 0,
        digitalInputs = 1,
        dawInputs = 2,
        systemSection = 3,
        channelTypeLabels = 4,
        inputControlStrips = 5
    };

    /** Called once by the window right after the content is attached: adds the talkback
        strips, sets the first group visibility and from then on animates width changes. */
    virtual void showTalkbackChannels() = 0;

    virtual int getMinimumWidth() = 0;
    virtual int getMaximumWidth() = 0;
    virtual int getContentHeight() = 0;

    /** False, changing nothing, for a group the content does not have. */
    virtual bool setGroupVisible (int group, bool visible) = 0;

    /** False for a group the content does not have. */
    virtual bool isGroupVisible (int group) = 0;

    /** A null listener and one already present are ignored. */
    virtual void addListener (WindowContentListener* listener) = 0;
    virtual void removeListener (WindowContentListener* listener) = 0;
};
