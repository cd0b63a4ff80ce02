#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The fade drawn over the edge of a scrolling view. */
class ViewPortFadeOverlay
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** Draws nothing unless a look paints the fade. */
        virtual void drawViewPortFadeOverlay (juce::Graphics&, const juce::ColourGradient&) {}
    };
};
