/*
 * Hands a window the size constrainer kept here, first fixing its ratio to the window's present
 * proportions when constrainAspect is set.
 */
#include "ui/panels/ConstrainedWindowComponent.h"

void ConstrainedWindowComponent::attachToWindow (juce::ResizableWindow& window)
{
    if (constrainAspect)
    {
        juce::BorderSize<int> frame;
        if (auto* peer = window.getPeer())
            if (auto size = peer->getFrameSizeIfPresent())
                frame = *size;

        const auto scale = (double) juce::Desktop::getInstance().getGlobalScaleFactor();
        // At a global scale of 2, frame sides totalling 16 add 8. Without a peer the frame is
        // empty.
        const auto width = window.getWidth() + frame.getLeftAndRight() / scale;
        const auto height = window.getHeight() + frame.getTopAndBottom() / scale;

        if (height > 0)
            constrainer.setFixedAspectRatio (width / height);
    }

    window.setConstrainer (&constrainer);
}
