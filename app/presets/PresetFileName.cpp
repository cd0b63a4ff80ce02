#include "app/presets/PresetFileName.h"

namespace
{
bool isReservedDeviceName (const juce::String& stem)
{
    const auto lower = stem.toLowerCase();
    if (lower == "con" || lower == "prn" || lower == "aux" || lower == "nul")
        return true;

    return (lower.startsWith ("com") || lower.startsWith ("lpt")) && lower.length() == 4
           && juce::CharacterFunctions::isDigit (lower[3]) && lower[3] != '0';
}

juce::String cleaned (const juce::String& name, bool keepCaseAndSpaces)
{
    juce::String result;
    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (c < 0x20 || c == 0x7F || juce::String ("\"#%&*:<>?\\/|").containsChar (c))
            continue;
        if (! keepCaseAndSpaces && juce::CharacterFunctions::isWhitespace (c))
            continue;
        result += juce::String::charToString (c);
    }

    if (! keepCaseAndSpaces)
        result = result.toLowerCase();

    auto trimmed = [] (juce::String s) { return s.trim().trimCharactersAtStart (".").trimCharactersAtEnd (".").trim(); };
    result = trimmed (trimmed (result).substring (0, PresetFileName::maxLength));

    if (result.isEmpty() || isReservedDeviceName (result))
        return "preset";
    return result;
}
} // namespace

juce::String PresetFileName::stemFor (const juce::String& name)
{
    return cleaned (name, false);
}

juce::String PresetFileName::renamedStemFor (const juce::String& name)
{
    return cleaned (name, true);
}

juce::File PresetFileName::childFile (const juce::File& folder, const juce::String& stem)
{
    const auto file = folder.getChildFile (stem + ".xml");
    if (file.getParentDirectory() != folder)
    {
        jassertfalse;
        return {};
    }
    return file;
}
