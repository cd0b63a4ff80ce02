#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace utility
{
/** Fades a set of components in or out together: the alpha moves by half a step every
    40 ms, so a fade takes three ticks. Components are held by weak reference, so one
    deleted during a fade is simply skipped. */
class ComponentAlphaAnimator : public juce::Timer
{
public:
    ComponentAlphaAnimator() = default;
    ~ComponentAlphaAnimator() override;

    void addComponent (juce::Component* component);

    /** Fading in sets every component to alpha 0 and makes it visible first. */
    void start (bool fadeIn);

    bool isFadingIn() const noexcept { return fadingIn; }
    float getAlpha() const noexcept { return alpha; }
    int getNumComponents() const noexcept { return components.size(); }

    void timerCallback() override;

    static constexpr float step = 0.5f;
    static constexpr int intervalMs = 40;

private:
    bool fadingIn = false;
    float alpha = 0.0f;
    juce::Array<juce::WeakReference<juce::Component>> components;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentAlphaAnimator)
};
} // namespace utility
