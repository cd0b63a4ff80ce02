/*
 * Answers registry-style reads and number writes from a text file, caching none of its contents
 * between calls. Opening a key records only its path under a fresh number; a query turns that
 * number back into a path, parses the file again and looks the path up in lower case. A write
 * edits one line, or adds what is missing, and replaces the file under its own lock, apart from
 * the one guarding the table of open keys. Keys other than the roots must be opened before use and
 * are refused once closed.
 */
#include "platform/Registry.h"

#include "platform/DebugOutput.h"
#include "platform/ExecutableLocation.h"
#include "platform/RegularFileReader.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform
{
namespace
{
std::string lowerCase (std::string s)
{
    // The unsigned char parameter matters: a negative char passed to tolower is undefined
    // behaviour.
    std::transform (s.begin(), s.end(), s.begin(), [] (unsigned char c) { return (char) std::tolower (c); });
    return s;
}

std::string trim (const std::string& s)
{
    const auto first = s.find_first_not_of (" \t\r\n");
    if (first == std::string::npos)
        return {};
    return s.substr (first, s.find_last_not_of (" \t\r\n") - first + 1);
}

const char* rootName (Registry::Key key)
{
    switch (key)
    {
        case Registry::classesRoot:  return "HKEY_CLASSES_ROOT";
        case Registry::localMachine: return "HKEY_LOCAL_MACHINE";
        case Registry::currentUser:  return "HKEY_CURRENT_USER";
        // Null tells pathOf that the key is not a root and has to be looked up among the open
        // ones.
        default:                     return nullptr;
    }
}

// Reads a double-quoted string starting at pos; returns false when malformed.
bool readQuoted (const std::string& line, size_t& pos, std::string& out)
{
    if (pos >= line.size() || line[pos] != '"')
        return false;

    out.clear();
    for (++pos; pos < line.size(); ++pos)
    {
        const char c = line[pos];
        if (c == '"')
        {
            // Leaves pos just past the closing quote, where valueLine expects the equals sign.
            ++pos;
            return true;
        }
        if (c == '\\' && pos + 1 < line.size())
            ++pos;
        out += line[pos];
    }
    return false;
}

struct Value
{
    // The type decides which field counts: text for strings, number for dwords. For the hex forms
    // only the type is kept and the bytes are dropped.
    uint32_t type = Registry::typeString;
    std::string text;
    uint32_t number = 0;
};

// Reads what follows "=": a quoted string, dword:<hex>, hex:<bytes> or hex(<type>):<bytes>.
bool readValue (const std::string& line, size_t pos, Value& value)
{
    if (pos < line.size() && line[pos] == '"')
    {
        value.type = Registry::typeString;
        return readQuoted (line, pos, value.text);
    }

    // When nothing follows the equals sign, pos equals the line length; substr then gives empty
    // text and the line is refused.
    const auto rest = lowerCase (trim (line.substr (pos)));
    if (rest.compare (0, 6, "dword:") == 0)
    {
        const auto digits = rest.substr (6);
        // At most eight hex digits, checked beforehand, keep stoul from throwing and the result
        // within 32 bits: 0000002a gives 42.
        if (digits.empty() || digits.size() > 8 || digits.find_first_not_of ("0123456789abcdef") != std::string::npos)
            return false;
        value.type = Registry::typeDword;
        value.number = (uint32_t) std::stoul (digits, nullptr, 16);
        return true;
    }

    if (rest.compare (0, 4, "hex:") == 0)
    {
        value.type = Registry::typeBinary;
        return true;
    }

    if (rest.compare (0, 4, "hex(") == 0)
    {
        // For "hex(7):00" the closing pair is found at index 5, so the digits are the single
        // character at index 4 and the type becomes 7.
        const auto close = rest.find ("):");
        const auto digits = close == std::string::npos ? std::string() : rest.substr (4, close - 4);
        if (digits.empty() || digits.size() > 8 || digits.find_first_not_of ("0123456789abcdef") != std::string::npos)
            return false;
        value.type = (uint32_t) std::stoul (digits, nullptr, 16);
        return true;
    }

    return false;
}

// The value name of a value line, lower-cased ("" for the default); false for other lines.
bool valueLine (const std::string& line, std::string& name, size_t& afterEquals)
{
    // For "Size"=dword:0000002a, readQuoted stops at index 6, the equals sign, and afterEquals
    // becomes 7. No space is accepted before the equals sign.
    size_t pos = 0;
    name.clear();
    if (! line.empty() && line[0] == '@')
        pos = 1;
    else if (! readQuoted (line, pos, name))
        return false;

    if (pos >= line.size() || line[pos] != '=')
        return false;

    name = lowerCase (name);
    afterEquals = pos + 1;
    return true;
}

bool isSectionLine (const std::string& line)
{
    return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// Lower-cased key path -> lower-cased value name ("" for the default) -> value.
using Hive = std::map<std::string, std::map<std::string, Value>>;

constexpr size_t maxFileSize = 4 * 1024 * 1024;

// The backing file's text; a file that is missing reads as empty.
RegularFileReader::Status readBackingFile (const std::string& file, std::string& text)
{
    const auto status = RegularFileReader::read (file, maxFileSize, text);
    // Counting a missing file as ok lets setDword create it, while any other failure still stops
    // the write.
    return status == RegularFileReader::Status::missing ? RegularFileReader::Status::ok : status;
}

Hive loadHive()
{
    Hive hive;
    std::string text;
    // The status can be ignored here because a failed read leaves the text empty, which parses to
    // a hive without keys.
    readBackingFile (Registry::getBackingFile(), text);
    std::istringstream in (text);
    std::string line, section;

    while (std::getline (in, line))
    {
        line = trim (line);
        if (line.empty() || line[0] == ';')
            continue;

        if (isSectionLine (line))
        {
            section = lowerCase (trim (line.substr (1, line.size() - 2)));
            // Creates the entry even when no value follows, so that openKey finds a key with an
            // empty section.
            hive[section];
            continue;
        }

        std::string name;
        size_t pos = 0;
        Value value;
        // Values before the first section and malformed lines are skipped. Repeated sections
        // merge, and a repeated value name takes the last value read.
        if (! section.empty() && valueLine (line, name, pos) && readValue (line, pos, value))
            hive[section][name] = value;
    }

    return hive;
}

struct OpenKeys
{
    std::mutex lock;
    std::map<Registry::Key, std::string> paths;
    // Counting up from 1 keeps the numbers of opened keys apart from the negative roots and from
    // 0, which openKey hands back on failure.
    Registry::Key next = 1;
};

OpenKeys& openKeys()
{
    static OpenKeys keys;
    return keys;
}

bool pathOf (Registry::Key key, std::string& path)
{
    if (auto* root = rootName (key))
    {
        path = root;
        return true;
    }

    auto& keys = openKeys();
    std::lock_guard<std::mutex> guard (keys.lock);
    auto it = keys.paths.find (key);
    if (it == keys.paths.end())
        return false;
    // The path is copied out under the lock, so callers can read the file without holding it.
    path = it->second;
    return true;
}
} // namespace

std::string Registry::getBackingFile()
{
    if (const char* env = std::getenv ("KIV_REGISTRY_FILE"); env != nullptr && *env != 0)
        return env;

    return ExecutableLocation::folder() + "kiv-registry.reg";
}

int Registry::openKey (Key parent, const std::string& subKey, Key& result)
{
    result = 0;
    std::string path;
    if (! pathOf (parent, path))
        return invalidParameter;

    const auto sub = trim (subKey);
    // An empty subKey opens the parent's own path again, under another number.
    if (! sub.empty())
        path += "\\" + sub;

    // A key exists when it is named in the file or has a named descendant.
    const auto wanted = lowerCase (path);
    const auto hive = loadHive();
    const bool exists = std::any_of (hive.begin(), hive.end(), [&] (const auto& entry) {
        const auto& name = entry.first;
        // The character after the prefix must be a backslash: a wanted path ending in "\soft" is
        // matched by "\soft\app" below it but not by "\software".
        return name == wanted || (name.size() > wanted.size() && name.compare (0, wanted.size(), wanted) == 0 && name[wanted.size()] == '\\');
    });

    if (! exists)
        return notFound;

    auto& keys = openKeys();
    std::lock_guard<std::mutex> guard (keys.lock);
    result = keys.next++;
    // Stored with the caller's capitals, because setDword may write this path out as a new section
    // heading.
    keys.paths[result] = path;
    return success;
}

namespace
{
// Finds a value of an open key: success, notFound or invalidParameter.
int findValue (Registry::Key key, const std::string& valueName, Value& result)
{
    std::string path;
    if (! pathOf (key, path))
        return Registry::invalidParameter;

    const auto hive = loadHive();
    auto section = hive.find (lowerCase (path));
    // A key that exists only through a named descendant can be opened but has no section, so its
    // values end here as notFound.
    if (section == hive.end())
        return Registry::notFound;

    auto value = section->second.find (lowerCase (valueName));
    if (value == section->second.end())
        return Registry::notFound;

    result = value->second;
    return Registry::success;
}
} // namespace

int Registry::queryValue (Key key, const std::string& valueName, char* buffer, uint32_t& size)
{
    Value value;
    if (const auto status = findValue (key, valueName, value); status != success)
        return status;

    if (value.type != typeString)
        return unsupportedType;

    const auto& text = value.text;
    const auto needed = (uint32_t) text.size() + 1;
    // The caller's capacity is saved before size is overwritten. For "abc" and a size of 3, needed
    // is 4: the answer is moreData, size becomes 4 and the buffer is untouched.
    const auto available = size;
    size = needed;

    if (buffer == nullptr)
        return success;

    if (available < needed)
        return moreData;

    std::memcpy (buffer, text.c_str(), needed);
    return success;
}

int Registry::queryDword (Key key, const std::string& valueName, uint32_t& type, uint32_t& number)
{
    type = 0;
    number = 0;
    Value value;
    if (const auto status = findValue (key, valueName, value); status != success)
        return status;

    type = value.type;
    if (type == typeDword)
        number = value.number;
    // A value of another type is also a success; the caller has to look at type before using
    // number.
    return success;
}

namespace
{
std::string quoted (const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
    {
        // Escapes just the two characters that readQuoted would otherwise treat specially, so a
        // name reads back unchanged.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string dwordLine (const std::string& valueName, uint32_t number)
{
    char digits[16];
    std::snprintf (digits, sizeof (digits), "%08x", number);
    return (valueName.empty() ? std::string ("@") : quoted (valueName)) + "=dword:" + digits;
}

// Writes the whole text beside the file and renames it over the file.
bool replaceFile (const std::string& file, const std::string& text)
{
    auto temporary = file + ".XXXXXX";
    // mkstemp fills in the six X characters in place, so it needs a writable, null-terminated
    // copy. Sharing the file's folder keeps the later rename within one file system.
    std::vector<char> pattern (temporary.begin(), temporary.end());
    pattern.push_back (0);

    const int fd = ::mkstemp (pattern.data());
    if (fd < 0)
        return false;

    bool ok = true;
    for (size_t done = 0; ok && done < text.size();)
    {
        const auto n = ::write (fd, text.data() + done, text.size() - done);
        // A write may take only part of the text; the loop goes on from done until all is written
        // or a call fails.
        ok = n > 0;
        done += ok ? (size_t) n : 0;
    }
    // mkstemp makes the file private to its owner, so the mode is widened for other readers.
    // Syncing before the rename puts the data on disk before the name leads to it.
    ok = ok && ::fchmod (fd, 0644) == 0 && ::fsync (fd) == 0;
    // close stands first so that the descriptor is released even after an earlier failure.
    ok = (::close (fd) == 0) && ok;

    if (ok && ::rename (pattern.data(), file.c_str()) == 0)
        return true;

    ::unlink (pattern.data());
    return false;
}

std::mutex& writeLock()
{
    // Held from reading the file to replacing it; otherwise two threads could start from the same
    // text and one would lose its entry.
    static std::mutex lock;
    return lock;
}

// One line per backing file that a write was refused for (called under the write lock).
void reportRefusedWrite (const std::string& file, RegularFileReader::Status status)
{
    static std::set<std::string> reported;
    if (reported.insert (file).second)
        DebugOutput::write ("Registry file " + file + " " + RegularFileReader::describe (status)
                            + ": nothing is written to it");
}
} // namespace

int Registry::setDword (Key parent, const std::string& subKey, const std::string& valueName, uint32_t number)
{
    std::string path;
    if (! pathOf (parent, path))
        return invalidParameter;

    const auto sub = trim (subKey);
    if (! sub.empty())
        path += "\\" + sub;

    std::lock_guard<std::mutex> guard (writeLock());
    const auto file = getBackingFile();

    // The file's own line ending is kept (a file edited on Windows ends its lines with CR LF).
    // A file that exists but cannot be read is never replaced: it holds other programs' entries.
    std::string existing;
    if (const auto status = readBackingFile (file, existing); status != RegularFileReader::Status::ok)
    {
        reportRefusedWrite (file, status);
        return writeFailed;
    }

    std::vector<std::string> lines;
    std::string eol = "\n";
    {
        std::istringstream in (existing);
        for (std::string line; std::getline (in, line);)
        {
            if (! line.empty() && line.back() == '\r')
            {
                line.pop_back();
                // One line ending in CR LF is enough for the whole file to be written back with CR
                // LF.
                eol = "\r\n";
            }
            lines.push_back (line);
        }
    }
    if (lines.empty())
        lines = { "REGEDIT4", "" };

    // The last line of the key's section (a key may be named in more than one section;
    // the last of them decides, as it does when the file is read).
    const auto wanted = lowerCase (path);
    const auto name = lowerCase (valueName);
    std::string section;
    size_t insertAt = std::string::npos, replaceAt = std::string::npos;

    for (size_t i = 0; i < lines.size(); ++i)
    {
        const auto line = trim (lines[i]);
        if (isSectionLine (line))
        {
            section = lowerCase (trim (line.substr (1, line.size() - 2)));
            if (section == wanted)
                insertAt = i + 1;
            continue;
        }

        std::string lineName;
        size_t pos = 0;
        if (section == wanted && ! line.empty())
        {
            // Moves past each non-blank line, so a new entry lands before the blank lines that end
            // a section. With the heading at index 2, values at 3 and 4 and a blank at 5, it is
            // inserted at 5.
            insertAt = i + 1;
            if (valueLine (line, lineName, pos) && lineName == name)
                replaceAt = i;
        }
    }

    const auto entry = dwordLine (valueName, number);
    if (replaceAt != std::string::npos)
        lines[replaceAt] = entry;
    else if (insertAt != std::string::npos)
        lines.insert (lines.begin() + (std::ptrdiff_t) insertAt, entry);
    else
    {
        if (! lines.back().empty())
            lines.push_back ({});
        // Storing 42 as Size under Soft of the current user in an empty file gives REGEDIT4, a
        // blank line, [HKEY_CURRENT_USER\Soft] and "Size"=dword:0000002a.
        lines.push_back ("[" + path + "]");
        lines.push_back (entry);
    }

    std::ostringstream text;
    for (const auto& line : lines)
        text << line << eol;

    return replaceFile (file, text.str()) ? success : writeFailed;
}

void Registry::closeKey (Key key)
{
    auto& keys = openKeys();
    std::lock_guard<std::mutex> guard (keys.lock);
    // Erasing a root or an unknown key does nothing, and a closed number is not handed out again.
    keys.paths.erase (key);
}
} // namespace platform
