#pragma once

#include <cstdint>
#include <string>

namespace platform
{
/** Registry reads, with the semantics of the Windows registry calls the system uses:
    open a key under a root or an open key, read a named or the default value, close.
    Key names compare ignoring case; a buffer too small for a value is an error.

    Backed on Linux by a text file in the REGEDIT4 layout: "[ROOT\\path\\key]" section
    lines, then "@=\"default\"", "\"name\"=\"value\"" and "\"name\"=dword:0000002a" lines
    ("hex:" and "hex(n):" values are kept as other types). Its location is the environment
    variable KIV_REGISTRY_FILE, else "kiv-registry.reg" beside the executable. Only a regular
    file is ever opened; anything else reads as an empty registry. */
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
        moreData = 234,
        writeFailed = 1013,
        unsupportedType = 1630
    };

    /** Value types, numbered as the registry numbers them. */
    enum Type : uint32_t
    {
        typeString = 1,
        typeBinary = 3,
        typeDword = 4
    };

    /** Opens subKey (one or more names joined by backslashes) under parent. */
    static int openKey (Key parent, const std::string& subKey, Key& result);

    /** Reads a string value; an empty name reads the key's default value.
        size is the buffer size in bytes on entry and the bytes needed (terminator
        included) on return. A null buffer only asks for the size. */
    static int queryValue (Key key, const std::string& valueName, char* buffer, uint32_t& size);

    /** Reads a value's type and, when it is a 32-bit number (typeDword), the number;
        value is 0 for other types. */
    static int queryDword (Key key, const std::string& valueName, uint32_t& type, uint32_t& value);

    /** Stores a 32-bit number under parent\\subKey, creating the key when it is missing.
        The backing file is replaced as a whole (written beside it, then renamed over it),
        so a reader never sees half a file; every other line of it is kept. A file that
        exists but cannot be read (not a regular file, too large, no access) is left alone:
        writeFailed, and one debugger line per file. */
    static int setDword (Key parent, const std::string& subKey, const std::string& valueName, uint32_t value);

    static void closeKey (Key key);

    static std::string getBackingFile();
};
} // namespace platform
