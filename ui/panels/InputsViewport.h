#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The scrolling row of the mixer's input strips, "Input Channels Viewport": a strip
    container that is not wholly in view is taken out of the accessibility tree. */
class InputsViewport : public juce::Viewport
{
public:
    InputsViewport();

    void visibleAreaChanged (const juce::Rectangle<int>& newVisibleArea) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputsViewport)
};
