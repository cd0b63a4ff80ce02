#pragma once

#include "platform/DebugOutput.h"

#include <juce_core/juce_core.h>

namespace UacLib
{
/** One line of diagnostics to the debugger output. */
inline void debugLog (const juce::String& line)
{
    platform::DebugOutput::write (line.toStdString());
}
} // namespace UacLib
