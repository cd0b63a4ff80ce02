/*
 * Forwards layouts to the flex box and records the area given, for repeats after item sizes
 * change.
 */
#include "modules/utility/FlexBoxAnimated.h"

namespace utility
{
FlexBoxAnimated::FlexBoxAnimated (juce::FlexBox::Direction direction, juce::FlexBox::Wrap wrap,
                                  juce::FlexBox::AlignContent alignContent, juce::FlexBox::AlignItems alignItems,
                                  juce::FlexBox::JustifyContent justifyContent)
    : flexBox (direction, wrap, alignContent, alignItems, justifyContent)
{
}

void FlexBoxAnimated::performLayout (juce::Rectangle<float> area)
{
    // Stored before the layout, so that a layOutAgain() made from a component's resized() during
    // it already uses the new area.
    bounds = area;
    flexBox.performLayout (area);
}

void FlexBoxAnimated::performLayout (juce::Rectangle<int> area)
{
    performLayout (area.toFloat());
}

void FlexBoxAnimated::layOutAgain()
{
    flexBox.performLayout (bounds);
}
} // namespace utility
