#pragma once

#include "modules/utility/FlexBoxAnimated.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace utility
{
/** The one process-wide animator of flex-item sizes: it moves the width and height of
    items of FlexBoxAnimated boxes along an ease curve and lays each box out again on every
    step. Its timer runs at 50 Hz only while animations exist. Change messages go out
    when an animation is added and when one ends.

    Created on first use and deleted at shutdown. Message thread only. */
class FlexItemAnimator : public juce::ChangeBroadcaster,
                         public juce::Timer,
                         public juce::DeletedAtShutdown
{
public:
    /** The millisecond clock of the steps. */
    using Clock = std::function<juce::int64()>;

    ~FlexItemAnimator() override;

    JUCE_DECLARE_SINGLETON (FlexItemAnimator, false)

    /** Animates item `index` of the box to the target size over `durationMs` (at least
        1 ms). The speeds are relative: 0 starts or ends at rest, 1 at the mean speed.
        An item already animating takes the new target from where it is. */
    void animateItem (FlexBoxAnimated& box, int index, float targetWidth, float targetHeight,
                      int durationMs, double startSpeed, double endSpeed);

    /** Ends every animation; with jumpToTarget the items get their target sizes first. */
    void stopAll (bool jumpToTarget);

    bool isAnimating() const noexcept { return ! animations.isEmpty(); }
    bool isAnimating (const FlexBoxAnimated& box, int index) const;

    /** Set an item's size limits and size and lay the box out; refused (false) for an
        index out of range or an item being animated. */
    bool setItemWidth (FlexBoxAnimated& box, int index, float minimum, float width, float maximum);
    bool setItemHeight (FlexBoxAnimated& box, int index, float minimum, float height, float maximum);

    /** Replaces the clock (juce::Time::getMillisecondCounter when empty). */
    void setClock (Clock newClock);

    /** The distance covered at time t (0 to 1) of a curve with the given scaled speeds. */
    static double distanceAt (double t, double startSpeed, double middleSpeed, double endSpeed) noexcept;

    void timerCallback() override;

    static constexpr int frequencyHz = 50;

private:
    FlexItemAnimator() = default;

    struct ItemAnimation
    {
        juce::WeakReference<FlexBoxAnimated> box;
        int index = 0;
        float targetWidth = 0, targetHeight = 0;
        juce::int64 elapsed = 0;
        juce::int64 duration = 1;
        double startSpeed = 0, middleSpeed = 0, endSpeed = 0;
        double progress = 0;
        double currentHeight = 0, currentWidth = 0;
        bool changesSize = false;

        JUCE_DECLARE_WEAK_REFERENCEABLE (ItemAnimation)
    };

    /** The item the animation works on, or null when its box is gone or the index is out
        of range. */
    static juce::FlexItem* itemOf (const ItemAnimation&);
    static juce::FlexItem* itemOf (FlexBoxAnimated&, int index);
    ItemAnimation* find (const FlexBoxAnimated&, int index) const;
    /** Advances one animation; returns false when it has ended. */
    bool advance (ItemAnimation&, juce::int64 elapsedMs);
    void remove (ItemAnimation*);

    struct SizeFields
    {
        float juce::FlexItem::* minimum;
        float juce::FlexItem::* size;
        float juce::FlexItem::* maximum;
    };
    bool setItemSize (FlexBoxAnimated&, int index, SizeFields, float minimum, float size, float maximum);
    juce::int64 now() const;

    juce::OwnedArray<ItemAnimation> animations;
    juce::int64 lastStepTime = 0;
    Clock clock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlexItemAnimator)
};
} // namespace utility
