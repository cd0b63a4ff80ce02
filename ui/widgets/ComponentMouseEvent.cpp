/*
 * Passes mouse-up, enter and exit on to the registered listeners, the last added first. It holds
 * plain pointers and owns none of them, so a listener has to be removed before it is deleted.
 */
#include "ui/widgets/ComponentMouseEvent.h"

void ComponentMouseEvent::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void ComponentMouseEvent::removeListener (Listener* listener)
{
    listeners.removeAllInstancesOf (listener);
}

void ComponentMouseEvent::mouseUp (const juce::MouseEvent& e)
{
    callListeners ([&e] (Listener& l) { l.componentMouseUp (e); });
}

void ComponentMouseEvent::mouseEnter (const juce::MouseEvent& e)
{
    callListeners ([&e] (Listener& l) { l.componentMouseEnter (e); });
}

void ComponentMouseEvent::mouseExit (const juce::MouseEvent& e)
{
    callListeners ([&e] (Listener& l) { l.componentMouseExit (e); });
}
