/*
 * Checks how UpdateManager keeps the outcome of an update check and passes it on. Each listener
 * appends its number and the state it heard to a log shared within the test, so the log shows who
 * was told, what and in which order. The tests call updateFound, noUpdateFound and installUpdate
 * themselves and read the log straight after, with no message loop in between, so the notification
 * has to happen inside the call.
 */
#include "app/update/UpdateManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct RecordingListener : UpdateManager::Listener
{
    RecordingListener (std::vector<std::pair<int, int>>& logTo, int number) : log (logTo), id (number) {}
    void updateCheckFinished (int state) override
    {
        log.emplace_back (id, state);
        // Runs after the entry is logged, so a listener that removes itself here still leaves its
        // record.
        if (onHeard)
            onHeard();
    }

    std::vector<std::pair<int, int>>& log;
    int id;
    std::function<void()> onHeard;
};

TEST (UpdateManager, StartsWithoutAStateAndNeverChecks)
{
    std::vector<std::pair<int, int>> log;
    RecordingListener listener (log, 1);
    UpdateManager manager (UpdateManager::getAppcastAddress());
    manager.addListener (&listener);

    EXPECT_FALSE (manager.getState().has_value());
    EXPECT_TRUE (UpdateManager::getAppcastAddress().isWellFormed());
    EXPECT_TRUE (log.empty()) << "the checker never reports";

    // Taking up the update changes the state but notifies nobody.
    manager.installUpdate();
    EXPECT_EQ (manager.getState(), std::optional<int> (UpdateManager::updateTakenUp));
    EXPECT_TRUE (log.empty());
    manager.removeListener (&listener);
}

TEST (UpdateManager, ReportsReachEveryListenerOnceLastRegisteredFirst)
{
    std::vector<std::pair<int, int>> log;
    RecordingListener first (log, 1), second (log, 2), third (log, 3);
    UpdateManager manager (juce::URL ("https://example.invalid/appcast.xml"));

    manager.addListener (&first);
    manager.addListener (&second);
    // A second registration of the same listener must not give it a second entry below.
    manager.addListener (&second);
    manager.addListener (&third);

    manager.updateFound();
    EXPECT_EQ (manager.getState(), std::optional<int> (UpdateManager::updateAvailable));
    EXPECT_EQ (log, (std::vector<std::pair<int, int>> { { 3, 1 }, { 2, 1 }, { 1, 1 } }));

    // Listeners that remove themselves while hearing the result, as the window manager does.
    log.clear();
    for (auto* l : { &first, &second, &third })
        l->onHeard = [&manager, l] { manager.removeListener (l); };

    // Each listener drops out in the middle of this call, yet the two still to come must be
    // reached.
    manager.noUpdateFound();
    EXPECT_EQ (manager.getState(), std::optional<int> (UpdateManager::upToDate));
    EXPECT_EQ (log, (std::vector<std::pair<int, int>> { { 3, 2 }, { 2, 2 }, { 1, 2 } }));

    log.clear();
    manager.updateFound();
    EXPECT_TRUE (log.empty());
}

TEST (UpdateManager, ManyListenersComeAndGo)
{
    std::vector<std::pair<int, int>> log;
    std::vector<std::unique_ptr<RecordingListener>> listeners;
    UpdateManager manager (UpdateManager::getAppcastAddress());

    for (int i = 0; i < 100; ++i)
    {
        listeners.push_back (std::make_unique<RecordingListener> (log, i));
        manager.addListener (listeners.back().get());
    }
    // Removes the even numbers; the 50 odd ones remain and are heard from 99 down to 1.
    for (int i = 0; i < 100; i += 2)
        manager.removeListener (listeners[(size_t) i].get());

    manager.updateFound();
    ASSERT_EQ (log.size(), 50u);
    EXPECT_EQ (log.front().first, 99);
    EXPECT_EQ (log.back().first, 1);
}
} // namespace
