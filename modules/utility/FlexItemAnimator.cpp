/*
 * Moves flex items toward target sizes in timer steps and lays their boxes out as they change.
 * animateItem() records or retargets an animation and starts the timer; each tick passes the
 * elapsed time to advance() and removes what has ended. An animation knows its item by a weak box
 * reference and an index, looked up again at every step. The box may therefore go away or its item
 * array reallocate, but inserting or removing earlier items changes which item is moved.
 */
#include "modules/utility/FlexItemAnimator.h"

namespace utility
{
JUCE_IMPLEMENT_SINGLETON (FlexItemAnimator)

FlexItemAnimator::~FlexItemAnimator()
{
    stopTimer();
    // Clears the singleton pointer, which would otherwise dangle once this object is deleted.
    clearSingletonInstance();
}

void FlexItemAnimator::setClock (Clock newClock)
{
    clock = std::move (newClock);
}

juce::int64 FlexItemAnimator::now() const
{
    return clock != nullptr ? clock() : (juce::int64) juce::Time::getMillisecondCounter();
}

juce::FlexItem* FlexItemAnimator::itemOf (FlexBoxAnimated& box, int index)
{
    return juce::isPositiveAndBelow (index, box.items.size()) ? &box.items.getReference (index) : nullptr;
}

juce::FlexItem* FlexItemAnimator::itemOf (const ItemAnimation& animation)
{
    auto* box = animation.box.get();
    return box != nullptr ? itemOf (*box, animation.index) : nullptr;
}

FlexItemAnimator::ItemAnimation* FlexItemAnimator::find (const FlexBoxAnimated& box, int index) const
{
    // A deleted box reads as null and matches nothing, so a new box at the same address does not
    // inherit its animations.
    for (auto* animation : animations)
        if (animation->box.get() == &box && animation->index == index)
            return animation;

    return nullptr;
}

bool FlexItemAnimator::isAnimating (const FlexBoxAnimated& box, int index) const
{
    return find (box, index) != nullptr;
}

void FlexItemAnimator::animateItem (FlexBoxAnimated& box, int index, float targetWidth, float targetHeight,
                                    int durationMs, double startSpeed, double endSpeed)
{
    auto* item = itemOf (box, index);

    if (item == nullptr)
        return;

    auto* animation = find (box, index);

    if (animation == nullptr)
    {
        animation = animations.add (new ItemAnimation());
        animation->box = &box;
        animation->index = index;
        sendChangeMessage();
    }

    // A running animation starts over from the item's present size: one that has reached width 150
    // on its way to 200 and is now sent to 100 shrinks from 150 over the full new duration.
    animation->elapsed = 0;
    animation->duration = juce::jmax (1, durationMs);
    animation->progress = 0;
    animation->targetWidth = targetWidth;
    animation->targetHeight = targetHeight;
    animation->currentWidth = item->width;
    animation->currentHeight = item->height;
    animation->changesSize = targetWidth != item->width
                             || targetHeight != item->height;

    // Scales the speeds so that the whole curve covers a distance of 1, the area under it being
    // (start + 2 * middle + end) / 4. Speeds 0 and 0 give a middle of 2; speeds 1 and 1 give 1, a
    // constant speed.
    const auto middle = 4.0 / (startSpeed + endSpeed + 2.0);
    animation->middleSpeed = middle;
    animation->startSpeed = juce::jmax (0.0, middle * startSpeed);
    animation->endSpeed = juce::jmax (0.0, middle * endSpeed);

    if (! isTimerRunning())
    {
        lastStepTime = now();
        startTimerHz (frequencyHz);
    }
}

// Integrates a speed that runs linearly from start to middle in the first half and on to end in
// the second. With speeds 0, 2 and 0 the distance is 0.125 at t = 0.25, 0.5 at 0.5 and 0.875 at
// 0.75.
double FlexItemAnimator::distanceAt (double t, double start, double middle, double end) noexcept
{
    if (t < 0.5)
        return t * (start + t * (middle - start));

    const auto u = t - 0.5;
    return 0.5 * (start + 0.5 * (middle - start)) + u * (middle + u * (end - middle));
}

bool FlexItemAnimator::advance (ItemAnimation& animation, juce::int64 elapsedMs)
{
    animation.elapsed += elapsedMs;
    auto* item = itemOf (animation);

    if (item != nullptr)
    {
        const auto t = (double) animation.elapsed / (double) animation.duration;

        if (t >= 0.0 && t < 1.0)
        {
            const auto d = distanceAt (t, animation.startSpeed, animation.middleSpeed, animation.endSpeed);
            // The share of what is left, not of the whole. From 100 to 200, a distance of 0.125
            // gives 112.5; the step to 0.5 then has a delta of 0.375 / 0.875, which adds 37.5 of
            // the remaining 87.5 and gives 150.
            const auto delta = (d - animation.progress) / (1.0 - animation.progress);
            animation.progress = d;

            if (delta < 1.0 && animation.changesSize)
            {
                animation.currentWidth += delta * (animation.targetWidth - animation.currentWidth);
                animation.currentHeight += delta * (animation.targetHeight - animation.currentHeight);
                bool set = false;

                if (animation.currentWidth != (double) animation.targetWidth)
                {
                    item->width = (float) animation.currentWidth;
                    set = true;
                }

                if (animation.currentHeight != (double) animation.targetHeight)
                {
                    item->height = (float) animation.currentHeight;
                    set = true;
                }

                if (set)
                {
                    // The layout comes last because it can run code that deletes this animation;
                    // nothing of it may be read afterwards.
                    animation.box->layOutAgain();
                    return true;
                }
            }
        }

        // Reached when the time is up, and on the first step already when the size does not
        // change. Writing the target itself leaves no rounding error.
        item->width = animation.targetWidth;
        item->height = animation.targetHeight;
        animation.box->layOutAgain();
    }

    return false;
}

void FlexItemAnimator::remove (ItemAnimation* animation)
{
    animations.removeObject (animation);
    sendChangeMessage();
}

void FlexItemAnimator::timerCallback()
{
    const auto time = now();
    // The default 32-bit millisecond counter wraps to 0 after about 49.7 days; the negative
    // difference then counts as no time passed.
    const auto elapsedMs = juce::jmax ((juce::int64) 0, time - lastStepTime);

    // Laying a box out may start or stop animations: work on weak references.
    juce::Array<juce::WeakReference<ItemAnimation>> current;

    for (auto* animation : animations)
        current.add (animation);

    for (auto& ref : current)
    {
        auto* animation = ref.get();

        if (animation == nullptr)
            continue;

        if (! advance (*animation, elapsedMs))
            if (auto* stillThere = ref.get())
                remove (stillThere);
    }

    lastStepTime = time;

    if (animations.isEmpty())
        stopTimer();
}

void FlexItemAnimator::stopAll (bool jumpToTarget)
{
    if (animations.isEmpty())
        return;

    // The list is emptied and the timer stopped before any layout, so an animation started from
    // one goes into the fresh list and restarts the timer.
    juce::OwnedArray<ItemAnimation> ended;
    ended.swapWith (animations);
    stopTimer();

    if (jumpToTarget)
    {
        for (auto* animation : ended)
        {
            if (auto* item = itemOf (*animation))
            {
                item->width = animation->targetWidth;
                item->height = animation->targetHeight;
                animation->box->layOutAgain();
            }
        }
    }

    sendChangeMessage();
}

bool FlexItemAnimator::setItemSize (FlexBoxAnimated& box, int index, SizeFields fields,
                                    float minimum, float size, float maximum)
{
    auto* item = itemOf (box, index);

    // The next step of a running animation would overwrite a size set here.
    if (item == nullptr || isAnimating (box, index))
        return false;

    item->*fields.minimum = minimum;
    item->*fields.size = size;
    item->*fields.maximum = maximum;
    box.layOutAgain();
    return true;
}

bool FlexItemAnimator::setItemWidth (FlexBoxAnimated& box, int index, float minimum, float width, float maximum)
{
    return setItemSize (box, index, { &juce::FlexItem::minWidth, &juce::FlexItem::width, &juce::FlexItem::maxWidth },
                        minimum, width, maximum);
}

bool FlexItemAnimator::setItemHeight (FlexBoxAnimated& box, int index, float minimum, float height, float maximum)
{
    return setItemSize (box, index, { &juce::FlexItem::minHeight, &juce::FlexItem::height, &juce::FlexItem::maxHeight },
                        minimum, height, maximum);
}
} // namespace utility
