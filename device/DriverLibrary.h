#pragma once

#include "device/TUsbAudioApi.h"

#include <juce_core/juce_core.h>

namespace UacLib
{
/** The driver's control API library, located through "custom.ini" and the registry,
    loaded at run time, with every entry point resolved by name.

    An entry point that is not available is null; callers treat that as failure.
    Without a bound library every pointer is null. */
class DriverLibrary
{
public:
    DriverLibrary() = default;
    ~DriverLibrary();

    struct Options
    {
        juce::File searchFolder;             // searched with its sub-folders for "custom.ini"
        bool programFilesFallback = true;    // the application also looks under ProgramFilesDir
        bool serialNumbers = true;           // the launcher leaves every serial number empty
    };

    /** Runs the whole binding; writes the diagnostics lines on failure.
        Returns true when every entry point is available. */
    bool bind (const Options& options);

    bool isBound() const noexcept { return bound; }

    /** The class identifier read from "custom.ini": the text after "InterfaceGUID = "
        up to and including the next "}". Empty when there is none. */
    static juce::String readClassIdentifier (const juce::String& iniText);

    /** True for a class identifier of the form {8-4-4-4-12} in hexadecimal. */
    static bool isWellFormedClassIdentifier (const juce::String& classId);

#define UACLIB_DECLARE_ENTRY_POINT(name, ret, params) name##_t name = nullptr;
    TUSBAUDIO_ENTRY_POINTS (UACLIB_DECLARE_ENTRY_POINT)
#undef UACLIB_DECLARE_ENTRY_POINT

private:
    juce::File findCustomIni (const Options& options) const;
    juce::String readLibraryPath (const juce::String& classId) const;
    bool load (const juce::String& path);
    void unload();

    juce::DynamicLibrary library;
    bool bound = false;

    JUCE_DECLARE_NON_COPYABLE (DriverLibrary)
};
} // namespace UacLib
