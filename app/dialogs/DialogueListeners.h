#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The answer a message-box body gives: Cancel, or OK with the modifier keys held. */
class DialogueListener
{
public:
    virtual ~DialogueListener() = default;

    virtual void dialogueCancelled() = 0;
    virtual void dialogueConfirmed (const juce::ModifierKeys& modifiers) = 0;
};

/** The listeners of a message-box body: a set, told from the last added to the first, that
    tolerates listeners removed while it tells them. */
class DialogueListeners
{
public:
    void add (DialogueListener* listener)
    {
        if (listener != nullptr)
            listeners.add (listener);
    }

    void remove (DialogueListener* listener) { listeners.remove (listener); }
    int size() const { return listeners.size(); }

    void cancelled() { listeners.call ([] (DialogueListener& l) { l.dialogueCancelled(); }); }
    void confirmed (const juce::ModifierKeys& modifiers)
    {
        listeners.call ([modifiers] (DialogueListener& l) { l.dialogueConfirmed (modifiers); });
    }

private:
    juce::ListenerList<DialogueListener> listeners;
};
