#pragma once

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

namespace platform
{
/** The system's sleep and wake notifications, on the message thread.

    On Linux it listens to logind's "PrepareForSleep" on the system bus from a thread of its
    own. While it listens it holds a "delay" sleep inhibitor, so the system waits for the
    sleep handler: onSleep runs, and the inhibitor is released after it returns; after the
    wake the inhibitor is taken again and onWake runs. Without a system bus (containers,
    CI) it does nothing but write one debugger line. deliver() is the same path for tests. */
class PowerEvents
{
public:
    PowerEvents (std::function<void()> onSleep, std::function<void()> onWake);
    ~PowerEvents();

    /** Whether it is connected to the system bus. */
    bool isListening() const;

    /** Posts a notification as the bus delivers one: true before sleep, false after wake. */
    void deliver (bool goingToSleep);

private:
    class Bus;

    void handle (bool goingToSleep);

    std::function<void()> onSleep, onWake;
    std::unique_ptr<Bus> bus;
    std::shared_ptr<PowerEvents*> self;

    JUCE_DECLARE_NON_COPYABLE (PowerEvents)
};
} // namespace platform
