/*
 * Finds the driver's control library and binds its entry points. The bind method runs a chain in
 * which each step feeds the next: the ini file gives a class identifier, the registry turns that
 * into a DLL path, and load opens the DLL and fills the function pointers. A step that fails hands
 * on an empty value, which the next one refuses, so bind needs only the final result. The pointers
 * point into the open library and must not outlive it.
 */
#include "device/DriverLibrary.h"

#include "device/DebugLog.h"
#include "platform/FileSearch.h"
#include "platform/Registry.h"

namespace UacLib
{
namespace
{
constexpr int registryValueSize = 260;
constexpr size_t maxIniBytes = 1024 * 1024;
const juce::String failedToLoad ("Failed to load dll.");

/** Closes a registry key when it goes out of scope. */
struct ScopedRegistryKey
{
    // Zero marks a key that was not opened, so the destructor closes only what openKey filled in.
    platform::Registry::Key key = 0;
    ~ScopedRegistryKey()
    {
        if (key != 0)
            platform::Registry::closeKey (key);
    }
};
} // namespace

DriverLibrary::~DriverLibrary()
{
    unload();
}

juce::String DriverLibrary::readClassIdentifier (const juce::String& iniText)
{
    const juce::String marker ("InterfaceGUID = ");
    // Letter case is ignored, but the spaces around the equals sign must match. "interfaceguid =
    // {AB} x" gives "{AB}".
    const auto start = iniText.indexOfIgnoreCase (marker);
    if (start < 0)
        return {};

    const auto rest = iniText.substring (start + marker.length());
    const auto end = rest.indexOfChar ('}');
    if (end < 0)
        return {};

    return rest.substring (0, end + 1).trim();
}

bool DriverLibrary::isWellFormedClassIdentifier (const juce::String& classId)
{
    static const int groupLengths[] = { 8, 4, 4, 4, 12 };

    // 32 hexadecimal digits, 4 dashes and 2 braces make 38 characters.
    if (classId.length() != 38 || ! classId.startsWithChar ('{') || ! classId.endsWithChar ('}'))
        return false;

    auto groups = juce::StringArray::fromTokens (classId.substring (1, classId.length() - 1), "-", {});
    if (groups.size() != 5)
        return false;

    // The length test also rejects empty groups, which containsOnly would accept.
    for (int i = 0; i < 5; ++i)
        if (groups[i].length() != groupLengths[i] || ! groups[i].containsOnly ("0123456789abcdefABCDEF"))
            return false;

    return true;
}

juce::File DriverLibrary::findCustomIni (const Options& options) const
{
    auto folder = options.searchFolder;
    auto found = platform::FileSearch::findFirst (folder, "custom.ini");

    if (found == juce::File() && options.programFilesFallback)
    {
        ScopedRegistryKey key;
        char value[registryValueSize] = {};
        uint32_t size = sizeof (value);

        if (platform::Registry::openKey (platform::Registry::localMachine,
                                         "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", key.key) == platform::Registry::success
            && platform::Registry::queryValue (key.key, "ProgramFilesDir", value, size) == platform::Registry::success)
        {
            // Registry strings may be stored without a terminator, so the last byte is forced to
            // zero before the buffer is read as text.
            value[registryValueSize - 1] = 0;
            const juce::String programFiles (value);

            if (programFiles.isNotEmpty() && juce::File::isAbsolutePath (programFiles))
            {
                // Reusing folder makes the failure line below name the folder searched last.
                folder = juce::File (programFiles).getChildFile ("Tessmar");
                found = platform::FileSearch::findFirst (folder, "custom.ini");
            }
        }
    }

    if (found == juce::File())
        debugLog ("Failed to find custom.ini file: " + folder.getFullPathName());

    return found;
}

juce::String DriverLibrary::readLibraryPath (const juce::String& classId) const
{
    // The identifier comes from a text file and becomes part of a registry key name, so its form
    // is checked first. This also stops an empty identifier.
    if (! isWellFormedClassIdentifier (classId))
        return {};

    // Each key is opened below the previous one. They close in reverse order on every return path.
    ScopedRegistryKey clsid, classKey, server;
    using platform::Registry;

    if (Registry::openKey (Registry::classesRoot, "CLSID", clsid.key) != Registry::success
        || Registry::openKey (clsid.key, classId.toStdString(), classKey.key) != Registry::success
        || Registry::openKey (classKey.key, "InprocServer32", server.key) != Registry::success)
        return {};

    char value[registryValueSize] = {};
    uint32_t size = sizeof (value);
    if (Registry::queryValue (server.key, {}, value, size) != Registry::success)
        return {};

    value[registryValueSize - 1] = 0;
    return juce::String (value);
}

bool DriverLibrary::load (const juce::String& path)
{
    // An empty or relative path would load the program itself or search the library path;
    // anything but a regular file (a FIFO, a device) could block the loader for ever.
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! platform::FileSearch::isRegularFile (juce::File (path)))
        return false;

    if (! library.open (path))
        return false;

    // Stores the address even when it is null, and reports whether the symbol was found.
    auto resolve = [this] (auto& pointer, const char* name) {
        using Pointer = std::remove_reference_t<decltype (pointer)>;
        pointer = reinterpret_cast<Pointer> (library.getFunction (name));
        return pointer != nullptr;
    };

    // The two version functions are resolved ahead of the rest because they decide whether the
    // others are looked up at all.
    if (! resolve (TUSBAUDIO_GetApiVersion, "TUSBAUDIO_GetApiVersion")
        || ! resolve (TUSBAUDIO_CheckApiVersion, "TUSBAUDIO_CheckApiVersion")
        || ! TUSBAUDIO_CheckApiVersion (5, 0))
    {
        unload();
        return false;
    }

    // An older driver keeps only the two version entry points: no device operation works.
    if ((TUSBAUDIO_GetApiVersion() >> 16) < 5)
        return false;

    bool complete = true;
// Calling resolve on the left of && means each name is looked up even after one has failed.
#define UACLIB_RESOLVE_ENTRY_POINT(name, ret, params) complete = resolve (name, #name) && complete;
    TUSBAUDIO_ENTRY_POINTS (UACLIB_RESOLVE_ENTRY_POINT)
#undef UACLIB_RESOLVE_ENTRY_POINT

    if (! complete)
    {
        unload();
        return false;
    }

    return true;
}

void DriverLibrary::unload()
{
// The pointers are cleared before the library closes, so none is left pointing into unloaded code.
// Calling this with nothing loaded is harmless.
#define UACLIB_CLEAR_ENTRY_POINT(name, ret, params) name = nullptr;
    TUSBAUDIO_ENTRY_POINTS (UACLIB_CLEAR_ENTRY_POINT)
#undef UACLIB_CLEAR_ENTRY_POINT

    library.close();
    bound = false;
}

bool DriverLibrary::bind (const Options& options)
{
    // Binding again starts from null pointers and a closed library.
    unload();

    const auto ini = findCustomIni (options);
    if (ini == juce::File())
        return false;

    // Opened only while it is still a regular file: it may have been replaced since it was found.
    juce::String iniText;
    platform::FileSearch::readText (ini, maxIniBytes, iniText);
    const auto classId = readClassIdentifier (iniText);
    // Text without a usable identifier leads to an empty path here, which load refuses.
    bound = load (readLibraryPath (classId));

    if (! bound)
        debugLog (failedToLoad);

    return bound;
}
} // namespace UacLib
