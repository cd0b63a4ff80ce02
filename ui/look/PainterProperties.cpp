/*
 * Takes a snapshot of a component's drawing properties, with a fallback for each one that is
 * absent, so painters need not handle missing entries.
 */
#include "ui/look/PainterProperties.h"

PainterProperties PainterProperties::read (const juce::Component& component)
{
    const auto& p = component.getProperties();
    PainterProperties r;
    const bool isSlider = dynamic_cast<const juce::Slider*> (&component) != nullptr;
    r.styleValue = (int) p.getWithDefault (style, isSlider ? 1 : 0);
    r.ticksValue = (int) p.getWithDefault (ticks, 0);
    r.scaleFromEdgeValue = (double) p.getWithDefault (scaleFromEdge, 0.0);
    // Read as an integer and compared with zero, so 1, 2 and -1 all turn it on, and 0 or absence
    // leaves it off.
    r.halfSegValue = (int) p.getWithDefault (halfSeg, 0) != 0;
    r.chamferValue = (double) p.getWithDefault (chamfer, 2.0);
    r.shadowValue = (double) p.getWithDefault (shadow, 5.0);
    r.ptrValue = (double) p.getWithDefault (ptr, 0.75);
    r.ignoreTextValue = (bool) p.getWithDefault (ignoreText, false);
    r.aspectValue = (double) p.getWithDefault (aspect, 1.0);
    r.fontWeightValue = (double) p.getWithDefault (fontWeight, 0.0);
    return r;
}
