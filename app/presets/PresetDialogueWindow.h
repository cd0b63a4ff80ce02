#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The modal window of a classic preset dialog: it shows a body that its controller owns,
    without a title, centred around a component, closed by Escape, and deletes itself when it
    closes; the body is taken out of it first, so the controller may delete the body at once. */
struct PresetDialogueWindow
{
    /** Shows the body and waits; returns the window's modal result. */
    static int runModal (juce::Component& body, juce::Component* centreAround);

    /** Ends the modal run of the window that holds the body, if any. */
    static void close (juce::Component& body, int result);

    /** As close, and takes the body out of the window. */
    static void takeAway (juce::Component& body, int result);

    /** The classic message box over a dialog, modal; true when OK was clicked. */
    static bool warn (const juce::String& title, const juce::String& message, bool withCancel,
                      juce::Component* centreAround);
};
