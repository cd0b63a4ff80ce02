#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The coloured bar that tells which mix a channel strip shows. */
class ChannelIndicatorColour
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        virtual void drawChannelIndicatorColour (juce::Graphics& g, ChannelIndicatorColour& indicator,
                                                 const juce::ColourGradient& glow, juce::Colour colour, int width) = 0;
        virtual int getChannelIndicatorHeight() = 0;
    };
};
