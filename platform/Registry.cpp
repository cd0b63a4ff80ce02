#include "platform/Registry.h"

#include "platform/ExecutableLocation.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>

namespace platform
{
namespace
{
std::string lowerCase (std::string s)
{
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
            ++pos;
            return true;
        }
        if (c == '\\' && pos + 1 < line.size())
            ++pos;
        out += line[pos];
    }
    return false;
}

// Lower-cased key path -> lower-cased value name ("" for the default) -> value.
using Hive = std::map<std::string, std::map<std::string, std::string>>;

Hive loadHive()
{
    Hive hive;
    std::ifstream in (Registry::getBackingFile());
    std::string line, section;

    while (std::getline (in, line))
    {
        line = trim (line);
        if (line.empty() || line[0] == ';')
            continue;

        if (line.front() == '[' && line.back() == ']')
        {
            section = lowerCase (trim (line.substr (1, line.size() - 2)));
            hive[section];
            continue;
        }

        if (section.empty())
            continue;

        std::string name;
        size_t pos = 0;
        if (line[0] == '@')
            pos = 1;
        else if (! readQuoted (line, pos, name))
            continue;

        if (pos >= line.size() || line[pos] != '=')
            continue;

        ++pos;
        std::string value;
        if (readQuoted (line, pos, value))
            hive[section][lowerCase (name)] = value;
    }

    return hive;
}

struct OpenKeys
{
    std::mutex lock;
    std::map<Registry::Key, std::string> paths;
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
    if (! sub.empty())
        path += "\\" + sub;

    // A key exists when it is named in the file or has a named descendant.
    const auto wanted = lowerCase (path);
    const auto hive = loadHive();
    const bool exists = std::any_of (hive.begin(), hive.end(), [&] (const auto& entry) {
        const auto& name = entry.first;
        return name == wanted || (name.size() > wanted.size() && name.compare (0, wanted.size(), wanted) == 0 && name[wanted.size()] == '\\');
    });

    if (! exists)
        return notFound;

    auto& keys = openKeys();
    std::lock_guard<std::mutex> guard (keys.lock);
    result = keys.next++;
    keys.paths[result] = path;
    return success;
}

int Registry::queryValue (Key key, const std::string& valueName, char* buffer, uint32_t& size)
{
    std::string path;
    if (! pathOf (key, path))
        return invalidParameter;

    const auto hive = loadHive();
    auto section = hive.find (lowerCase (path));
    if (section == hive.end())
        return notFound;

    auto value = section->second.find (lowerCase (valueName));
    if (value == section->second.end())
        return notFound;

    const auto needed = (uint32_t) value->second.size() + 1;
    const auto available = size;
    size = needed;

    if (buffer == nullptr)
        return success;

    if (available < needed)
        return moreData;

    std::memcpy (buffer, value->second.c_str(), needed);
    return success;
}

void Registry::closeKey (Key key)
{
    auto& keys = openKeys();
    std::lock_guard<std::mutex> guard (keys.lock);
    keys.paths.erase (key);
}
} // namespace platform
