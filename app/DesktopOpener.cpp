/*
 * Searches PATH itself for the desktop's opener and starts it with the target; a failure at either
 * step is logged and returned as false.
 */
#include "app/DesktopOpener.h"

#include "platform/DebugOutput.h"
#include "platform/ProcessStarter.h"

#include <cstdlib>
#include <cstring>
#include <unistd.h>

juce::File DesktopOpener::findOnPath (const juce::String& program, const juce::String& pathValue)
{
    for (const auto& folder : juce::StringArray::fromTokens (pathValue, ":", {}))
    {
        if (! juce::File::isAbsolutePath (folder))
            continue;

        const auto candidate = juce::File (folder).getChildFile (program);
        // X_OK asks whether this user may execute the file. One without that permission is passed
        // over and the search goes on in the next folder.
        if (candidate.existsAsFile() && ::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate;
    }

    return {};
}

bool DesktopOpener::open (const juce::String& target)
{
    const char* path = std::getenv ("PATH");
    // An unset PATH counts as empty text, which has no folders to search, so the opener is
    // reported as not found.
    const auto program = findOnPath (opener, path != nullptr ? juce::String (path) : juce::String());

    if (program == juce::File())
    {
        platform::DebugOutput::write (std::string ("Cannot open ") + target.toStdString() + ": " + opener
                                      + " was not found on PATH");
        return false;
    }

    int error = 0;
    if (! platform::ProcessStarter::start (program.getFullPathName().toStdString(), { target.toStdString() }, &error))
    {
        platform::DebugOutput::write (std::string ("Cannot open ") + target.toStdString() + ": starting "
                                      + program.getFullPathName().toStdString() + " failed ("
                                      + std::strerror (error) + ")");
        return false;
    }

    // Tells only that the opener was started, not that it could show the target.
    return true;
}
