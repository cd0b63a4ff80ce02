#pragma once

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <list>

/** The one 40 ms clock that moves every level meter. Listeners are ticked from the last to
    the first, then the callbacks in the order they were added. Message thread only. */
class MeterTimer : public juce::Timer, public juce::DeletedAtShutdown
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void meterTimerTick() = 0;
    };

    using Callback = std::function<void()>;
    using Remover = std::function<void()>;

    static constexpr int intervalMs = 40;

    /** The process's meter timer, made on first use (and again after it was deleted). */
    static MeterTimer* getInstance();

    /** The meter timer if it exists; never makes one (for unregistering late at shutdown). */
    static MeterTimer* getInstanceWithoutCreating() noexcept;

    ~MeterTimer() override;

    /** Ignores null and listeners already present. */
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    /** Appends a callback; the returned function removes exactly that entry. Calling the remover
        again, or after the timer is gone, does nothing. */
    Remover addCallback (Callback callback);

    /** True runs the 40 ms timer, false stops it. */
    void setActive (bool shouldBeActive);
    bool isActive() const noexcept { return active; }

    /** Counted pauses (an overlay page holds one while it shows): the meters stop at the first
        pause and run again only when every pause is released and the timer is active. Release
        a pause through releasePause, or through a null-safe static call late at shutdown. */
    void addPause();
    void releasePause();
    int getNumPauses() const noexcept { return pauses; }

    /** Releases one pause on the meter timer if it still exists. */
    static void releasePauseIfAlive();

    /** Whether the meters are moving: active and no pause held. */
    bool isRunning() const noexcept { return isTimerRunning(); }

    int getNumListeners() const noexcept { return listeners.size(); }
    int getNumCallbacks() const noexcept;

    /** One tick: listeners last to first, then the callbacks in list order. */
    void timerCallback() override;

private:
    MeterTimer();
    void updateRunning();
    void removeCallback (std::uint64_t id);

    struct Entry
    {
        std::uint64_t id;
        Callback callback;
        bool removed = false;
    };

    bool active = true;
    int pauses = 0;
    bool ticking = false;
    juce::Array<Listener*> listeners;
    std::list<Entry> callbacks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MeterTimer)
};
