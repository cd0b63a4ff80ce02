#pragma once

#include "ui/widgets/IUiFlashableObject.h"

#include <juce_events/juce_events.h>

#include <vector>

/** The shared 500 ms flash clock: every blinking object is registered here so that all of
    them blink in phase. Timer 0 runs only while an object is registered. Message thread. */
class UiUpdateTimer : public juce::MultiTimer, public juce::DeletedAtShutdown
{
public:
    static constexpr int flashTimerId = 0;
    static constexpr int flashIntervalMs = 500;

    ~UiUpdateTimer() override;

    /** Ignores an object already present; otherwise restarts the 500 ms countdown and appends it. */
    void registerObject (IUiFlashableObject* object);

    /** Removes every occurrence; stops the clock when none is left. */
    void unregisterObject (IUiFlashableObject* object);

    bool isRegistered (const IUiFlashableObject* object) const;
    int getNumObjects() const noexcept { return (int) objects.size(); }
    bool getPhase() const noexcept { return phase; }

    /** Inverts the phase and flashes every object, first to last. */
    void timerCallback (int timerId) override;

    JUCE_DECLARE_SINGLETON (UiUpdateTimer, false)

private:
    UiUpdateTimer() = default;

    std::vector<IUiFlashableObject*> objects;
    bool phase = false;

    JUCE_DECLARE_NON_COPYABLE (UiUpdateTimer)
};
