#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Lets an owner hear the mouse-up, enter and exit of any component it is attached to as a
    mouse listener (children included when attached with wantsEventsForAllNestedChildComponents). */
class ComponentMouseEvent : public juce::MouseListener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void componentMouseUp (const juce::MouseEvent& e) = 0;
        virtual void componentMouseEnter (const juce::MouseEvent& e) = 0;
        virtual void componentMouseExit (const juce::MouseEvent& e) = 0;
    };

    ComponentMouseEvent() = default;

    /** Ignores null and listeners already present. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);
    int getNumListeners() const noexcept { return listeners.size(); }

    void mouseUp (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;

private:
    /** Each listener from the last to the first; the list may shrink meanwhile. */
    template <typename Call>
    void callListeners (Call&& call)
    {
        for (int i = listeners.size(); --i >= 0;)
        {
            i = juce::jmin (i, listeners.size() - 1);
            if (i < 0)
                break;
            call (*listeners.getUnchecked (i));
        }
    }

    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentMouseEvent)
};
