/*
 * Turns the argument array into a plain struct in one forward pass and acts on nothing itself, so
 * the caller decides when each option takes effect. Turning the preset text into a file is a
 * separate step, because it needs a working directory.
 */
#include "app/CommandLine.h"

#include "platform/NumberText.h"

#include <cmath>
#include <limits>

namespace tessmar
{
CommandLine CommandLine::parse (const juce::StringArray& parameters)
{
    CommandLine result;

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& p = parameters[i];
        // An option that takes a value matches only when another argument follows; as the last
        // argument it falls through the branches and is ignored.
        const bool hasValue = i + 1 < parameters.size();

        if (p == "-exitall")
        {
            result.exitAll = true;
        }
        else if (p == "--tests")
        {
            ++result.testRuns;
        }
        else if (p == "--gui-type=modern" || p == "--gui-type=classic")
        {
            result.guiTypes.add (p.fromFirstOccurrenceOf ("=", false, false));
        }
        else if (p == "--preset" && hasValue)
        {
            // The increment consumes the value, so "--preset --tests" takes "--tests" as the
            // preset text and starts no test run.
            result.presetText = parameters[++i];
        }
        else if (p == "--clock-correction" && hasValue)
        {
            // nan, inf and what a float cannot hold would reach the interface's clock as
            // they are; overlong text is no number at all.
            const auto value = platform::NumberText::toDouble (parameters[++i]);
            if (value.has_value() && std::isfinite (*value) && std::abs (*value) <= std::numeric_limits<float>::max())
                result.clockCorrection = (float) *value;
        }
    }

    return result;
}

juce::File CommandLine::resolvePresetFile (const juce::String& text, const juce::File& workingDirectory)
{
    if (text.isEmpty())
        return {};

    if (juce::File::isAbsolutePath (text))
        return juce::File (text);

    return workingDirectory.getChildFile (text);
}
} // namespace tessmar
