#pragma once

#include "ui/widgets/ImageButtonBase.h"

/** The button that links two channels into a stereo pair. 35 by 35 pixels. */
class ChannelLinkButton : public ImageButtonBase<juce::Button>
{
public:
    ChannelLinkButton();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelLinkButton)
};
