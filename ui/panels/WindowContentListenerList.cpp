/*
 * Wraps an array of raw pointers, filtering what goes in and letting it shrink during a round of
 * calls.
 */
#include "ui/panels/WindowContentListenerList.h"

bool WindowContentListenerList::add (WindowContentListener* listener)
{
    if (listener == nullptr || listeners.contains (listener))
        return false;

    listeners.add (listener);
    return true;
}

void WindowContentListenerList::remove (WindowContentListener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

void WindowContentListenerList::callGroupVisibilityChanged()
{
    // Should a callback remove several listeners, the second check skips indices now past the end.
    for (int i = listeners.size(); --i >= 0;)
        if (i < listeners.size())
            listeners.getUnchecked (i)->groupVisibilityChanged();
}
