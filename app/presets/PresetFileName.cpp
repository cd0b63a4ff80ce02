/*
 * Turns a typed preset name into the text stored in the XML and into a file stem. Both stem
 * methods go through cleaned, which starts from storedName, drops characters, trims, cuts to
 * length and falls back to "preset". childFile then checks that the finished path still lies
 * directly in the folder.
 */
#include "app/presets/PresetFileName.h"

namespace
{
bool isReservedDeviceName (const juce::String& stem)
{
    const auto lower = stem.toLowerCase();
    if (lower == "con" || lower == "prn" || lower == "aux" || lower == "nul")
        return true;

    // Matches a prefix plus one digit from 1 to 9: "com1" and "LPT9" are reserved, "com0" and
    // "com10" are not.
    return (lower.startsWith ("com") || lower.startsWith ("lpt")) && lower.length() == 4
           && juce::CharacterFunctions::isDigit (lower[3]) && lower[3] != '0';
}

bool isSpaceOrDot (juce::juce_wchar c)
{
    return c == '.' || juce::CharacterFunctions::isWhitespace (c);
}

/** Without leading and trailing spaces and dots, however they alternate. */
juce::String trimmedOfSpacesAndDots (const juce::String& s)
{
    auto start = s.getCharPointer();
    while (! start.isEmpty() && isSpaceOrDot (*start))
        ++start;

    // end moves just past the latest character that is neither space nor dot, so ". a. b ." gives
    // "a. b". With no such character it stays at start and the result is empty.
    auto end = start;
    for (auto p = start; ! p.isEmpty();)
        if (! isSpaceOrDot (p.getAndAdvance()))
            end = p;

    return juce::String (start, end);
}

juce::String cleaned (const juce::String& name, bool keepCaseAndSpaces)
{
    juce::String result;
    const auto storable = PresetFileName::storedName (name);
    for (auto p = storable.getCharPointer(); ! p.isEmpty(); ++p)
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

    // A leading dot would hide the file; cutting to length may bare another one at the end.
    result = trimmedOfSpacesAndDots (trimmedOfSpacesAndDots (result).substring (0, PresetFileName::maxLength));

    // Tested last, since trimming can bare a reserved name: ". con" has become "con" by now and
    // turns into "preset".
    if (result.isEmpty() || isReservedDeviceName (result))
        return "preset";
    return result;
}
} // namespace

juce::String PresetFileName::storedName (const juce::String& name)
{
    juce::String result;
    for (auto p = name.getCharPointer(); ! p.isEmpty();)
    {
        // D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. After the last
        // character *p reads the terminator, which is no second half, so a lone first half becomes
        // U+FFFD.
        auto c = p.getAndAdvance();

        // A surrogate pair that arrived as two characters becomes the one it encodes.
        if (c >= 0xD800 && c <= 0xDBFF && *p >= 0xDC00 && *p <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (p.getAndAdvance() - 0xDC00);
        else if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            c = 0xFFFD;

        if (c < 0x20 || c == 0xFFFE || c == 0xFFFF)
            continue;
        result += juce::String::charToString (c);
    }
    return result;
}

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
    // A stem such as "a/b" would give a file whose parent is the subfolder "a", not the folder
    // itself.
    if (file.getParentDirectory() != folder)
    {
        jassertfalse;
        return {};
    }
    return file;
}
