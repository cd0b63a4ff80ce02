#pragma once

#include "app/update/Sparkle.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

/** The application-update manager: created at start-up with the application appcast's
    address, it passes the checker's results on to its listeners. The checker is inert,
    so in practice nothing is ever reported. */
class UpdateManager : public Sparkle::Listener
{
public:
    enum State
    {
        updateTakenUp = 0,
        updateAvailable = 1,
        upToDate = 2
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void updateCheckFinished (int state) = 0;
    };

    explicit UpdateManager (const juce::URL& appcastAddress);
    ~UpdateManager() override;

    /** The application appcast's address, a build setting; it is never fetched. */
    static juce::URL getAppcastAddress();

    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    void installUpdate();

    /** The last reported state; empty before any report. */
    std::optional<int> getState() const { return state; }

    /** The checker's reports: the state, then every listener, last registered first. */
    void updateFound() override;
    void noUpdateFound() override;

private:
    void report (int newState);

    std::optional<int> state;
    juce::Array<Listener*> listeners;
    std::unique_ptr<Sparkle> sparkle;

    JUCE_DECLARE_NON_COPYABLE (UpdateManager)
};
