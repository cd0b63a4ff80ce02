#include "launcher/LauncherConfig.h"

#include "platform/DebugOutput.h"

namespace launcher
{
namespace
{
void log (const juce::String& line)
{
    platform::DebugOutput::write (line.toStdString());
}

/** Entries of a folder that are not symbolic links, in name order. */
juce::Array<juce::File> sortedChildren (const juce::File& folder, int whatToLookFor)
{
    auto children = folder.findChildFiles (whatToLookFor, false, "*",
                                           juce::File::FollowSymlinks::no);
    children.removeIf ([] (const juce::File& f) { return f.isSymbolicLink(); });

    struct ByName
    {
        static int compareElements (const juce::File& a, const juce::File& b)
        {
            return a.getFileName().compare (b.getFileName());
        }
    } byName;
    children.sort (byName);
    return children;
}

/** A product id as the configuration must give it: a whole number from 0 to 0xFFFF. */
bool readProductId (const juce::var& value, int& pid)
{
    if (! (value.isInt() || value.isInt64() || value.isDouble()))
        return false;

    const auto number = (double) value;
    if (number != std::floor (number) || number < 0 || number > 0xFFFF)
        return false;

    pid = (int) number;
    return true;
}
} // namespace

juce::File LauncherConfig::findIn (const juce::File& folder)
{
    if (! folder.isDirectory())
        return {};

    for (auto& file : sortedChildren (folder, juce::File::findFiles))
        if (file.getFileName() == fileName)
            return file;

    for (auto& child : sortedChildren (folder, juce::File::findDirectories))
        if (auto found = findIn (child); found != juce::File())
            return found;

    return {};
}

juce::Array<LauncherConfig::Entry> LauncherConfig::load (const juce::File& launcherFolder)
{
    auto file = findIn (launcherFolder);
    if (file == juce::File())
        file = findIn (launcherFolder.getParentDirectory());

    if (file == juce::File())
    {
        log ("Error: launcher_config.json Not Found");
        return {};
    }

    return parse (file.loadFileAsString());
}

juce::Array<LauncherConfig::Entry> LauncherConfig::parse (const juce::String& json)
{
    const auto root = juce::JSON::parse (json);
    auto* object = root.getDynamicObject();

    if (object == nullptr || ! object->hasProperty ("Applications"))
    {
        log ("Error: No Applications key found");
        return {};
    }

    const auto* applications = object->getProperty ("Applications").getArray();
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

        if (! readProductId (item->getProperty ("PID"), entry.pid) || ! application.isString())
            continue;

        entry.application = application.toString();
        entries.add (entry);
        log ("Found Config PID: " + juce::String (entry.pid) + " App: " + entry.application);
    }

    return entries;
}
} // namespace launcher
