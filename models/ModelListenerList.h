#pragma once

#include <juce_core/juce_core.h>

/** The listeners of a model: non-owning pointers, each at most once. Calls run from the
    last listener added to the first; during a call listeners may remove themselves or
    others (a removed one is not called any more, every other one exactly once) and
    listeners added are not called until the next call. */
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

    void remove (ListenerType* listener)
    {
        if (listener != nullptr)
            listeners.remove (listener);
    }

    bool contains (ListenerType* listener) const { return listeners.contains (listener); }
    bool isEmpty() const noexcept { return listeners.isEmpty(); }
    int size() const noexcept { return listeners.size(); }

    template <typename Callback>
    void call (Callback&& callback)
    {
        listeners.call (std::forward<Callback> (callback));
    }

private:
    juce::ListenerList<ListenerType> listeners;
};
