#pragma once

#include <functional>

namespace testsupport
{
/** Runs the message loop until the condition holds or the time runs out;
    returns whether the condition holds. The default bound only ends a wait that would hang:
    a loaded machine (sanitizers, a parallel suite) may take seconds for what is quick alone. */
bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs = 30000);

/** Runs the message loop for the given time. */
void runMessageLoopFor (int milliseconds);
} // namespace testsupport
