#pragma once

#include "tests/support/ScopedOnDesktop.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
/** A window on the display for a component, with a pointer to move over it: hover cases
    (isMouseOver) need both. The framework asks the display where the pointer is, so each move
    warps the display's pointer and then hands the window's peer the mouse event at once. */
class ScreenPointer
{
public:
    explicit ScreenPointer (juce::Component& c) : component (c), onDesktop (c) {}

    ~ScreenPointer() { moveTo ({ -100, -100 }); }

    /** A move (or drag, with a button held) to a point of the window. */
    void moveTo (juce::Point<int> position, juce::ModifierKeys mods = {})
    {
        juce::Desktop::setMousePosition (component.localPointToGlobal (position));
        if (auto* peer = component.getPeer())
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position.toFloat(), mods,
                                    juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                    juce::Time::currentTimeMillis() + (++eventClock));
    }

    /** A left click at a point of the window. */
    void clickAt (juce::Point<int> position)
    {
        moveTo (position);
        moveTo (position, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier));
        moveTo (position);
    }

private:
    juce::Component& component;
    ScopedOnDesktop onDesktop;
    juce::int64 eventClock = 0;

    JUCE_DECLARE_NON_COPYABLE (ScreenPointer)
};
} // namespace testsupport
