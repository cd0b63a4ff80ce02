#pragma once

#include <juce_core/juce_core.h>

/** The listeners of a model: non-owning pointers, each at most once. Calls run from the
    last listener added to the first; a listener may remove itself while it is called. */
template <typename ListenerType>
class ModelListenerList
{
public:
    /** False for null and for a listener already present. */
    bool add (ListenerType* listener)
    {
        if (listener == nullptr || listeners.contains (listener))
            return false;

        listeners.add (listener);
        return true;
    }

    void remove (ListenerType* listener) { listeners.removeFirstMatchingValue (listener); }

    bool contains (ListenerType* listener) const { return listeners.contains (listener); }
    bool isEmpty() const noexcept { return listeners.isEmpty(); }
    int size() const noexcept { return listeners.size(); }

    template <typename Callback>
    void call (Callback&& callback)
    {
        for (int i = listeners.size(); --i >= 0;)
        {
            if (i >= listeners.size())
                continue;

            callback (*listeners.getUnchecked (i));
        }
    }

private:
    juce::Array<ListenerType*> listeners;
};
