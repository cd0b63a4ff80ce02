/*
 * Polls a probe on a timer and calls back only when its answer differs from the last one; a null
 * probe starts no timer.
 */
#include "app/shell/TrayManagerWatch.h"

#include <utility>

TrayManagerWatch::TrayManagerWatch (bool presentNow, Probe p, Changed c, int interval)
    : present (presentNow), probe (std::move (p)), changed (std::move (c))
{
    if (probe != nullptr)
        startTimer (interval);
}

TrayManagerWatch::~TrayManagerWatch()
{
    stopTimer();
}

void TrayManagerWatch::check()
{
    if (probe == nullptr)
        return;

    const bool now = probe();
    if (now == present)
        return;

    // Stored before the callback, so isPresent() already gives the new answer there.
    present = now;
    if (changed != nullptr)
        changed (present);
}
