#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The window manager's modal message boxes, in the current look. */
class AppMessageBox
{
public:
    struct Answer
    {
        bool ok = false;
        /** Raw flags of the modifier keys held at the OK click (Ctrl is 2). */
        int modifierFlags = 0;
    };

    /** Shows the box and waits. icon 1 shows the warning icon. */
    static Answer run (const juce::String& title, const juce::String& message, int look,
                       bool withCancel = false, int icon = 0);
};
