#pragma once

#include <juce_events/juce_events.h>

namespace UacLib
{
/** The process-wide 50 ms polling clock on the message thread. It ticks while it has
    listeners and polling is enabled, or after startPolling. */
class PollingTimer : private juce::Timer,
                     public juce::DeletedAtShutdown
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void poll() = 0;
    };

    ~PollingTimer() override;

    JUCE_DECLARE_SINGLETON (PollingTimer, false)

    static constexpr int intervalMs = 50;

    /** Ignores null and a listener already present; the first listener starts the clock
        while polling is enabled. */
    void addListener (Listener* listener);

    /** The last listener to go stops the clock. */
    void removeListener (Listener* listener);

    /** Enables polling and starts the clock, listeners or not. */
    void startPolling();

    /** Disables polling and stops the clock; adding listeners does not start it again. */
    void stopPolling();

    bool isPolling() const noexcept { return isTimerRunning(); }
    bool isEnabled() const noexcept { return enabled; }
    int getNumListeners() const noexcept { return listeners.size(); }

private:
    PollingTimer() = default;
    void timerCallback() override;

    juce::ListenerList<Listener> listeners;
    bool enabled = true;

    JUCE_DECLARE_NON_COPYABLE (PollingTimer)
};
} // namespace UacLib
