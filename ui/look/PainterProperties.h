#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The named component properties that select drawing variants, read with their defaults.
    Panels and widgets store them in a component's property set; painters read them here. */
struct PainterProperties
{
    static inline const juce::Identifier style { "style" };
    static inline const juce::Identifier ticks { "ticks" };
    static inline const juce::Identifier scaleFromEdge { "scaleFromEdge" };
    static inline const juce::Identifier halfSeg { "halfSeg" };
    static inline const juce::Identifier chamfer { "chamfer" };
    static inline const juce::Identifier shadow { "shadow" };
    static inline const juce::Identifier ptr { "ptr" };
    static inline const juce::Identifier ignoreText { "ignoreText" };
    static inline const juce::Identifier aspect { "aspect" };
    static inline const juce::Identifier fontWeight { "fontWeight" };

    int styleValue = 0;             // 1 for sliders, 0 for buttons when absent
    int ticksValue = 0;
    double scaleFromEdgeValue = 0.0;
    bool halfSegValue = false;
    double chamferValue = 2.0;
    double shadowValue = 5.0;
    double ptrValue = 0.75;
    bool ignoreTextValue = false;
    double aspectValue = 1.0;
    double fontWeightValue = 0.0;

    /** Reads all ten from the component; "style" defaults to 1 for a slider, else 0. */
    static PainterProperties read (const juce::Component& component);
};
