#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
/** A synthetic mouse event on the component at a local position. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                                      juce::ModifierKeys mods = {}, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                             &component, &component, now, position, now, clicks, false);
}

/** The same at the component's centre. */
inline juce::MouseEvent mouseEventAtCentre (juce::Component& component, juce::ModifierKeys mods = {})
{
    return mouseEventAt (component, component.getLocalBounds().getCentre().toFloat(), mods);
}

} // namespace testsupport
