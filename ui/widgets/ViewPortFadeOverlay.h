#pragma once

#include "ui/look/CustomLookAndFeelComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The fade drawn over the edge of a scrolling view: transparent at its left edge, darkest
    25 pixels in. It ignores the mouse. */
class ViewPortFadeOverlay : public CustomLookAndFeelComponent
{
public:
    class LookAndFeelMethods
    {
    public:
        virtual ~LookAndFeelMethods() = default;

        /** Draws nothing unless a look paints the fade. */
        virtual void drawViewPortFadeOverlay (juce::Graphics&, const juce::ColourGradient&) {}
    };

    ViewPortFadeOverlay();

    const juce::ColourGradient& getFade() const noexcept { return fade; }

    void paint (juce::Graphics& g) override;

private:
    juce::ColourGradient fade;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewPortFadeOverlay)
};
