#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace utility
{
/** Starts a batch of component moves at staggered times on the desktop's component
    animator and reports once when every move of the batch has been started.

    The animator checks the batch every interval, the first time at once; an entry starts
    in the first check at or after its start time (start <= elapsed < start + interval). The batch and the rectangles
    its entries point at belong to the caller and must outlive the animator's use of them
    (declare the batches before the animator). */
class ComponentAnimatorExtended : public juce::Timer
{
public:
    struct Entry
    {
        juce::Component::SafePointer<juce::Component> component;
        bool useProxy = false;
        std::reference_wrapper<const juce::Rectangle<int>> finalBounds;
        float finalAlpha = 1.0f;
        int startMs = 0;
        int durationMs = 0;
        double startSpeed = 0.0;
        double endSpeed = 0.0;
    };

    using Batch = std::vector<Entry>;

    explicit ComponentAnimatorExtended (int intervalMs);
    ~ComponentAnimatorExtended() override;

    void setOnFinished (std::function<void()> callback);

    /** Ends the current batch (components at their final alpha and positions), then
        starts the first window of the new one at once. */
    void animate (Batch& batch);

    /** Stops the batch and moves its components to their final alpha and positions.
        Animations of other components on the desktop's animator go on. */
    void cancel();

    int getInterval() const noexcept { return interval; }
    int getElapsed() const noexcept { return elapsed; }
    const Batch* getBatch() const noexcept { return batch; }

    void timerCallback() override;

private:
    /** Starts the entries whose window has come; returns true when none is left ahead. */
    bool step();
    void finishCurrentBatch();

    juce::ComponentAnimator& animator;
    const int interval;
    int elapsed = 0;
    Batch* batch = nullptr;
    std::function<void()> onFinished;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentAnimatorExtended)
};
} // namespace utility
