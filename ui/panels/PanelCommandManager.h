#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The command manager the panels register their commands with: the application's, set by
    the application at start-up, or a test's own. Null until one is set. Message thread only. */
class PanelCommandManager
{
public:
    static juce::ApplicationCommandManager* get() noexcept;

    /** Null clears it. */
    static void set (juce::ApplicationCommandManager* manager) noexcept;

    /** Sets a manager for its lifetime and puts the previous one back afterwards. */
    class Scoped
    {
    public:
        explicit Scoped (juce::ApplicationCommandManager& manager) : previous (get()) { set (&manager); }
        ~Scoped() { set (previous); }

    private:
        juce::ApplicationCommandManager* previous;
        JUCE_DECLARE_NON_COPYABLE (Scoped)
    };
};
