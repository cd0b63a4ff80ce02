/*
 * Turns the result of claiming the channel into what the start should do, and converts between an
 * argument array and a single command line. The primary keeps the channel through the caller's
 * pointer; in the other cases the pointer ends up null. A start that finds another instance sends
 * its arguments before it gives its channel up.
 */
#include "platform/handover/SingleInstance.h"

#include "platform/DebugOutput.h"

namespace platform
{
SingleInstance::Outcome SingleInstance::claim (std::unique_ptr<HandoverChannel>& channel, const juce::String& name,
                                               const juce::File& folder, const juce::StringArray& arguments,
                                               HandoverChannel::Receiver receiver)
{
    channel = std::make_unique<HandoverChannel> (name, folder);

    switch (channel->claim (std::move (receiver)))
    {
        case HandoverChannel::Claim::primary:
            return Outcome::run;

        case HandoverChannel::Claim::otherInstance:
        {
            const bool taken = channel->handOver (arguments);
            channel.reset();
            if (taken)
                return Outcome::handedOver;

            DebugOutput::write ("Failed to hand the command line over to the running " + name.toStdString());
            return Outcome::handOverFailed;
        }

        case HandoverChannel::Claim::unavailable:
            break;
    }

    // Without the channel this start still does its work, only a second one cannot reach it.
    DebugOutput::write ("Single-instance channel unavailable: " + channel->getSocketFile().getFullPathName().toStdString());
    channel.reset();
    return Outcome::run;
}

juce::String SingleInstance::joinArguments (const juce::StringArray& arguments)
{
    juce::StringArray parts;
    // An argument that is already quoted is left alone: a b becomes "a b", while "a b" stays as it
    // is.
    for (auto& a : arguments)
        parts.add (a.containsChar (' ') && ! a.isQuotedString() ? a.quoted() : a);
    return parts.joinIntoString (" ");
}

juce::StringArray SingleInstance::splitCommandLine (const juce::String& commandLine)
{
    juce::StringArray arguments;
    arguments.addTokens (commandLine, " ", "\"");
    // Empty tokens from repeated spaces go before the quotes come off, so an argument written as
    // "" survives as an empty string.
    arguments.removeEmptyStrings();
    for (auto& a : arguments)
        a = a.unquoted();
    return arguments;
}
} // namespace platform
