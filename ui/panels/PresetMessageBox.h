#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The message box of the preset pages: the program's modern box with the warning icon, run
    modally. Tests put their own answer in place of the box. */
class PresetMessageBox
{
public:
    struct Request
    {
        juce::String title, message;
        bool withCancel = false;
        juce::Component* centreAround = nullptr;
    };

    /** Answers 1 for OK and 0 for anything else. */
    using Runner = std::function<int (const Request&)>;

    /** Shows the box and waits; true when OK was clicked. */
    static bool run (const juce::String& title, const juce::String& message, bool withCancel,
                     juce::Component* centreAround);

    /** Replaces the box (null restores it); returns the previous runner. */
    static Runner setRunner (Runner runner);

    class ScopedRunner
    {
    public:
        explicit ScopedRunner (Runner runner) : previous (setRunner (std::move (runner))) {}
        ~ScopedRunner() { setRunner (std::move (previous)); }

    private:
        Runner previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedRunner)
    };
};
