#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The one road of every screen-reader announcement of the widgets and panels. An
    announcement goes out only when the announcing component has an accessibility handler
    (it is accessible and on screen). The sink defaults to the framework's announcement
    call; tests and platforms without one put their own sink in place. */
class AccessibilityAnnouncer
{
public:
    using Priority = juce::AccessibilityHandler::AnnouncementPriority;
    using Sink = std::function<void (const juce::String& text, Priority priority)>;

    /** Announces the text for the component; returns whether it went out. */
    static bool announce (juce::Component& component, const juce::String& text, Priority priority = Priority::medium);

    /** Replaces the sink (null restores the framework's call); returns the previous one. */
    static Sink setSink (Sink sink);

    /** Puts a sink in place for its lifetime and restores the previous one afterwards. */
    class ScopedSink
    {
    public:
        explicit ScopedSink (Sink sink) : previous (setSink (std::move (sink))) {}
        ~ScopedSink() { setSink (std::move (previous)); }

    private:
        Sink previous;
        JUCE_DECLARE_NON_COPYABLE (ScopedSink)
    };
};
