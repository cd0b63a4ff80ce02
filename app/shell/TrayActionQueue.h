#pragma once

#include <deque>
#include <functional>

/** The notification-area icon's queue of deferred actions, free of any window so that it can
    be driven directly: what counts as being in the foreground, how the menu is shown and the
    timer are handed in.

    Actions: 0 (windows opened) and 1 (start-up) do no work; 2 shows the menu. The timer runs
    only while actions are queued, 50 ms for the start-up action and 20 ms afterwards. */
class TrayActionQueue
{
public:
    enum Action
    {
        windowsOpened = 0,
        startUp = 1,
        showMenu = 2
    };

    struct Hooks
    {
        std::function<bool()> isForeground;
        std::function<void()> showMenu;
        std::function<void (int intervalMs)> startTimer;
        std::function<void()> stopTimer;
    };

    static constexpr int startUpIntervalMs = 50;
    static constexpr int retryIntervalMs = 20;

    /** A menu asked for while another program is in the foreground is tried again this many
        times, then shown anyway (on Linux only our own active window makes us the foreground). */
    static constexpr int maxMenuRetries = 25;

    explicit TrayActionQueue (Hooks hooks);

    /** Queues the start-up action. */
    void start();

    /** Queues one action when the value becomes true; nothing when it does not change. */
    void setHasOpenWindows (bool hasOpenWindows);
    bool hasOpenWindows() const { return openWindows; }

    /** Shows the menu now when the user clicked the icon or the program is in the foreground
        (or the retries are used up); otherwise queues a retry. */
    void requestMenu (bool fromClick);

    void timerCallback();

    std::size_t getNumQueued() const { return actions.size(); }
    int getMenuRetries() const { return menuRetries; }

private:
    void queue (Action action, int intervalMs);

    Hooks hooks;
    std::deque<Action> actions;
    bool openWindows = false;
    int menuRetries = 0;
};
