#pragma once

#include "platform/handover/HandoverChannel.h"

#include <memory>

namespace platform
{
/** One running instance per user through a hand-over channel: the first start keeps the
    channel and receives later starts' arguments; a later start hands its arguments over and
    ends. Without a usable channel a start runs alone. */
class SingleInstance
{
public:
    enum class Outcome
    {
        run,            // this process runs (it holds the channel, or none could be set up)
        handedOver,     // the running instance has the arguments: end this start
        handOverFailed  // there is a running instance, but it did not take the arguments
    };

    /** channel receives the claimed channel, or null when this process does not hold one. */
    static Outcome claim (std::unique_ptr<HandoverChannel>& channel, const juce::String& name, const juce::File& folder,
                          const juce::StringArray& arguments, HandoverChannel::Receiver receiver);

    /** The arguments as one line, those with spaces in quotes. */
    static juce::String joinArguments (const juce::StringArray& arguments);

    /** A line split at spaces outside quotes, the quotes taken off. */
    static juce::StringArray splitCommandLine (const juce::String& commandLine);
};
} // namespace platform
