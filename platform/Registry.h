#pragma once

#include <cstdint>
#include <string>

namespace platform
{
/** Registry reads, with the semantics of the Windows registry calls the system uses:
    open a key under a root or an open key, read a named or the default value, close.
    Key names compare ignoring case; a buffer too small for a value is an error.

    Backed on Linux by a text file in the REGEDIT4 layout: "[ROOT\\path\\key]" section
    lines, then "@=\"default\"" and "\"name\"=\"value\"" lines. Its location is the
    environment variable KIV_REGISTRY_FILE, else "kiv-registry.reg" beside the executable. */
class Registry
{
public:
    using Key = std::intptr_t;

    static constexpr Key classesRoot = -1;
    static constexpr Key localMachine = -2;
    static constexpr Key currentUser = -3;

    enum Status : int
    {
        success = 0,
        notFound = 2,
        invalidParameter = 87,
        moreData = 234
    };

    /** Opens subKey (one or more names joined by backslashes) under parent. */
    static int openKey (Key parent, const std::string& subKey, Key& result);

    /** Reads a string value; an empty name reads the key's default value.
        size is the buffer size in bytes on entry and the bytes needed (terminator
        included) on return. A null buffer only asks for the size. */
    static int queryValue (Key key, const std::string& valueName, char* buffer, uint32_t& size);

    static void closeKey (Key key);

    static std::string getBackingFile();
};
} // namespace platform
