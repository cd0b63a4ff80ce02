#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A titled group frame, optionally filled. */
class ModernGroupComponent
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        virtual void drawModernGroupComponent (bool fill, juce::Graphics& g, int width, int height, const juce::String& text,
                                               const juce::Justification& position, ModernGroupComponent& group) = 0;
    };
};
