#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <string>
#include <vector>

namespace launchertest
{
/** The records that the probe program leaves in its folder, one per run. */
class ProbeFolder
{
public:
    struct Run
    {
        std::vector<std::string> arguments;
        std::vector<int> descriptors;
    };

    explicit ProbeFolder (const juce::File& f) : folder (f) { folder.createDirectory(); }

    const juce::File& getFolder() const { return folder; }

    /** Every complete run, ordered by its arguments (start order is not known). */
    std::vector<Run> runs() const
    {
        std::vector<Run> result;

        for (auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.args"))
        {
            Run run;
            juce::MemoryBlock bytes;
            file.loadFileAsData (bytes);

            std::string current;
            for (size_t i = 0; i < bytes.getSize(); ++i)
            {
                if (bytes[i] == 0)
                    run.arguments.push_back (std::exchange (current, {}));
                else
                    current.push_back (bytes[i]);
            }

            juce::StringArray lines;
            lines.addLines (file.withFileExtension ("fds").loadFileAsString());
            lines.removeEmptyStrings();
            for (auto& line : lines)
                run.descriptors.push_back (line.getIntValue());

            result.push_back (std::move (run));
        }

        std::sort (result.begin(), result.end(), [] (auto& a, auto& b) { return a.arguments < b.arguments; });
        return result;
    }

    /** Waits until at least count runs are complete; true when they are. */
    bool waitForRuns (size_t count, int timeoutMs = 30000) const
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
        while (runs().size() < count)
        {
            if (juce::Time::getMillisecondCounter() >= end)
                return false;
            juce::Thread::sleep (10);
        }
        return true;
    }

private:
    juce::File folder;
};
} // namespace launchertest
