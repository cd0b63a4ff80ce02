#pragma once

#include "ui/panels/WindowContentListener.h"

#include <juce_core/juce_core.h>

/** The listeners of a window content: non-owning pointers, each at most once, told from
    the last added to the first; a listener may remove itself while it is told. */
class WindowContentListenerList
{
public:
    /** False for null and for a listener already present. */
    bool add (WindowContentListener* listener);

    /** Removes the first match. */
    void remove (WindowContentListener* listener);

    bool contains (WindowContentListener* listener) const { return listeners.contains (listener); }
    int size() const noexcept { return listeners.size(); }

    void callGroupVisibilityChanged();

private:
    juce::Array<WindowContentListener*> listeners;
};
