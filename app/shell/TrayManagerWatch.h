#pragma once

#include <juce_events/juce_events.h>

#include <functional>

/** Asks every so often whether the desktop has a tray manager and reports each change of the
    answer: a panel that starts or ends while the program runs. */
class TrayManagerWatch : private juce::Timer
{
public:
    using Probe = std::function<bool()>;
    using Changed = std::function<void (bool present)>;

    static constexpr int intervalMs = 1000;

    /** Starts from the answer already known; the probe is asked first after one interval. */
    TrayManagerWatch (bool presentNow, Probe probe, Changed changed, int intervalMs = TrayManagerWatch::intervalMs);
    ~TrayManagerWatch() override;

    bool isPresent() const noexcept { return present; }

    /** Asks the probe now (the timer does this on its own). */
    void check();

private:
    void timerCallback() override { check(); }

    bool present;
    Probe probe;
    Changed changed;

    JUCE_DECLARE_NON_COPYABLE (TrayManagerWatch)
};
