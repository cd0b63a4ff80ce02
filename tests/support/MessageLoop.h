#pragma once

#include <functional>

namespace testsupport
{
/** Runs the message loop until the condition holds or the time runs out;
    returns whether the condition holds. */
bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMs = 5000);

/** Runs the message loop for the given time. */
void runMessageLoopFor (int milliseconds);
} // namespace testsupport
