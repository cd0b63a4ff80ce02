#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The content of a fixed-size window, told which window holds it. */
class WindowContentComponent : public juce::Component
{
public:
    /** Called by a fixed-size window once its content is set and the window is shown. */
    virtual void attachToWindow (juce::ResizableWindow&) {}
};
