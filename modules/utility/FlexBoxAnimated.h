#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace utility
{
/** A flex box that remembers the bounds it was last laid out in, so that the flex-item
    animator can lay it out again on every step, and that can be held by weak reference.

    juce::FlexBox is final, so the box is a member: set its direction, wrapping and
    alignment through `flexBox`; `items` is its item list. */
class FlexBoxAnimated
{
public:
    FlexBoxAnimated() = default;
    FlexBoxAnimated (juce::FlexBox::Direction, juce::FlexBox::Wrap, juce::FlexBox::AlignContent,
                     juce::FlexBox::AlignItems, juce::FlexBox::JustifyContent);

    /** Lays the items out in the area and keeps it for layOutAgain(). */
    void performLayout (juce::Rectangle<float> area);
    void performLayout (juce::Rectangle<int> area);

    /** Lays the items out again in the bounds of the last layout. */
    void layOutAgain();

    juce::Rectangle<float> getBounds() const noexcept { return bounds; }

    juce::FlexBox flexBox;
    juce::Array<juce::FlexItem>& items = flexBox.items;

private:
    juce::Rectangle<float> bounds;

    JUCE_DECLARE_WEAK_REFERENCEABLE (FlexBoxAnimated)
    JUCE_DECLARE_NON_COPYABLE (FlexBoxAnimated)
};
} // namespace utility
