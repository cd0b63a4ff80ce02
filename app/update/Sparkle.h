#pragma once

#include <juce_core/juce_core.h>

/** The application-update checker. It is kept inert: it holds no address, checks nothing
    and never reports, so no application update is ever found. */
class Sparkle
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void updateFound() = 0;
        virtual void noUpdateFound() = 0;
    };

    /** The appcast address is not kept. */
    explicit Sparkle (const juce::URL& appcastAddress);

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Does nothing: there is never an update to install. */
    void installUpdate();

private:
    juce::ListenerList<Listener> listeners;
    juce::String checkerState;

    JUCE_DECLARE_NON_COPYABLE (Sparkle)
};
