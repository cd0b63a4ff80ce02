/*
 * Finds the launcher configuration, reads it within fixed limits and turns it into pairs of
 * product id and application. load locates the file and fetches its text, then parse checks the
 * structure and keeps the usable entries. Problems are logged and not returned, so a caller cannot
 * tell a missing file from a malformed or empty one.
 */
#include "launcher/LauncherConfig.h"

#include "platform/DebugOutput.h"
#include "platform/FileSearch.h"
#include "platform/GuardedJson.h"

namespace launcher
{
namespace
{
/** A configuration is a few entries two levels deep; a product id has at most five digits
    (a few more for "7.0"). Anything past these is refused before the JSON parser sees it. */
const platform::GuardedJson::Limits configLimits { 256 * 1024, 16, 16 };

void log (const juce::String& line)
{
    platform::DebugOutput::write (line.toStdString());
}

/** A product id as the configuration must give it: a whole number from 0 to 0xFFFF. */
bool readProductId (const juce::var& value, int& pid)
{
    // Text and booleans are refused before the cast, which would otherwise turn a string such as
    // "12" into a number.
    if (! (value.isInt() || value.isInt64() || value.isDouble()))
        return false;

    const auto number = (double) value;
    // The checks run on the double, so a huge number is refused before the cast to int could
    // overflow. 7.0 passes as 7, while 7.5, -1 and 65536 fail; NaN fails too, being unequal to
    // itself.
    if (number != std::floor (number) || number < 0 || number > 0xFFFF)
        return false;

    pid = (int) number;
    return true;
}
} // namespace

juce::File LauncherConfig::findIn (const juce::File& folder)
{
    return platform::FileSearch::findFirst (folder, fileName);
}

juce::Array<LauncherConfig::Entry> LauncherConfig::load (const juce::File& launcherFolder)
{
    auto file = findIn (launcherFolder);
    // A default File means nothing was found. The parent's tree is searched only then, so a file
    // under the launcher's own folder takes precedence.
    if (file == juce::File())
        file = findIn (launcherFolder.getParentDirectory());

    if (file == juce::File())
    {
        log ("Error: launcher_config.json Not Found");
        return {};
    }

    juce::String text;
    const auto status = platform::FileSearch::readText (file, configLimits.maxBytes, text);
    if (status != platform::RegularFileReader::Status::ok)
    {
        log (status == platform::RegularFileReader::Status::tooLarge
                 ? "launcher_config.json refused: larger than " + juce::String ((juce::int64) configLimits.maxBytes) + " bytes"
                 : juce::String ("launcher_config.json refused: ") + platform::RegularFileReader::describe (status));
        log ("Error: No Applications key found");
        return {};
    }

    return parse (text);
}

juce::Array<LauncherConfig::Entry> LauncherConfig::parse (const juce::String& json)
{
    juce::var root;
    if (const auto read = platform::GuardedJson::parse (json, configLimits, root); read.failed())
        log ("launcher_config.json refused: " + read.getErrorMessage());

    auto* object = root.getDynamicObject();

    // A root that is an array or a plain value has no dynamic object and is reported like a
    // missing key.
    if (object == nullptr || ! object->hasProperty ("Applications"))
    {
        log ("Error: No Applications key found");
        return {};
    }

    const auto* applications = object->getProperty ("Applications").getArray();
    // The key exists but does not hold an array. An empty array passes and gives an empty list
    // without an error line.
    if (applications == nullptr)
    {
        log ("Error: No configs found in launcher_config.json");
        return {};
    }

    juce::Array<Entry> entries;

    for (auto& element : *applications)
    {
        auto* item = element.getDynamicObject();
        if (item == nullptr)
            continue;

        const auto application = item->getProperty ("Application");
        Entry entry;

        // A missing key reads as a void value, neither number nor string, so the element is
        // skipped and the remaining ones are still read.
        if (! readProductId (item->getProperty ("PID"), entry.pid) || ! application.isString())
            continue;

        entry.application = application.toString();
        entries.add (entry);
        log ("Found Config PID: " + juce::String (entry.pid) + " App: " + entry.application);
    }

    return entries;
}
} // namespace launcher
