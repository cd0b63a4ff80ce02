/*
 * Steps one shared alpha on a timer and copies it to each component still alive, until the value
 * passes its end.
 */
#include "modules/utility/ComponentAlphaAnimator.h"

namespace utility
{
ComponentAlphaAnimator::~ComponentAlphaAnimator()
{
    stopTimer();
}

void ComponentAlphaAnimator::addComponent (juce::Component* component)
{
    if (component != nullptr)
        components.add (component);
}

void ComponentAlphaAnimator::start (bool fadeIn)
{
    fadingIn = fadeIn;

    if (fadingIn)
    {
        alpha = 0.0f;

        for (auto& c : components)
        {
            if (auto* component = c.get())
            {
                component->setAlpha (0.0f);
                component->setVisible (true);
            }
        }
    }
    else
    {
        alpha = 1.0f;
    }

    startTimer (intervalMs);
}

void ComponentAlphaAnimator::timerCallback()
{
    if (fadingIn)
    {
        alpha += step;

        // The comparison is strict, so a fade in runs through 0.5 and 1.0 and stops at 1.5. That
        // last value still goes out below, where setAlpha() limits it to 1.
        if (alpha > 1.0f)
            stopTimer();
    }
    else
    {
        alpha -= step;

        if (alpha < 0.0f)
            stopTimer();
    }

    for (auto& c : components)
        if (auto* component = c.get())
            component->setAlpha (alpha);
}
} // namespace utility
