#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The base of the mixer's channel strips. */
class ModernChannelStripComponent
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** The picture of the strip's header button, owned by the look; may be null. */
        virtual juce::Drawable* getChannelStripButtonDrawable() = 0;

        /** Where the header button goes inside the strip's bounds (mono or stereo strip). */
        virtual juce::Rectangle<int> getChannelStripButtonArea (bool mono, juce::Rectangle<int> area) = 0;
    };
};
