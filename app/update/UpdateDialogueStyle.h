#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the modern bodies of the firmware dialogues share: the heading, the labels, the
    background in the look's colour with its divider, and the classic bodies' pictures. */
class UpdateDialogueStyle
{
public:
    /** Centred, the default typeface at 14 with extra kerning 0.1. */
    static void styleHeading (juce::Label& heading);

    /** Left-justified and vertically centred, the default typeface at 12 with extra kerning 0.1. */
    static void styleLabel (juce::Label& label);

    /** The look's background colour (a dark grey under a look without it) and the divider. */
    static void paintModernBackground (juce::Component& body, juce::Graphics& g, juce::Rectangle<int> divider);

    /** A classic body's 400 x 300 picture over a fill colour. */
    static void paintClassicBackground (juce::Graphics& g, const juce::Image& picture);

    static juce::Image firmwareUpdatePicture();
    static juce::Image updateSourcePicture();
};
