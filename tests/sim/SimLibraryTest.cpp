// The built driver package: the libraries' exported symbols and the files beside them.

#include "device/TUsbAudioApi.h"
#include "sim/KivSimHooks.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <fstream>
#include <sstream>

namespace
{
// Built from the header's own list of entry points, each name turned into a string, so a function
// added there is checked here without a second list to maintain.
const char* const entryPoints[] = {
#define KIVSIM_ENTRY_POINT_NAME(name, ret, params) #name,
    TUSBAUDIO_ENTRY_POINTS (KIVSIM_ENTRY_POINT_NAME)
#undef KIVSIM_ENTRY_POINT_NAME
};

// A file that can't be opened gives an empty string, so the searches in the tests fail instead of
// throwing.
std::string readFile (const char* path)
{
    std::ifstream in (path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST (SimLibrary, CompleteBuildExportsEveryEntryPointAndNothingInternal)
{
    // RTLD_NOW resolves function references at load time, so a missing one fails here and not at a
    // first call.
    void* library = ::dlopen (KIV_SIM_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (nullptr, library) << ::dlerror();

    for (auto* name : entryPoints)
        EXPECT_NE (nullptr, ::dlsym (library, name)) << name;

    EXPECT_NE (nullptr, ::dlsym (library, "kivsim_plug"));
    // The mangled name of kivsim::SimDriver::instance().
    EXPECT_EQ (nullptr, ::dlsym (library, "_ZN6kivsim9SimDriver8instanceEv")) << "internal classes stay hidden";

    ::dlclose (library);
}

TEST (SimLibrary, MissingBuildLacksExactlyGetDfuStatus)
{
    void* library = ::dlopen (KIV_SIM_MISSING_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (nullptr, library) << ::dlerror();

    // Checks both directions at once: GetDfuStatus must be absent and each other name present.
    for (auto* name : entryPoints)
        EXPECT_EQ (std::string (name) != "TUSBAUDIO_GetDfuStatus", ::dlsym (library, name) != nullptr) << name;

    ::dlclose (library);
}

TEST (SimLibrary, UnloadingStopsThePlugWatcher)
{
    void* library = ::dlopen (KIV_SIM_MISSING_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (nullptr, library) << ::dlerror();
    auto registerEvents = reinterpret_cast<TUSBAUDIO_RegisterPnpNotification_t> (::dlsym (library, "TUSBAUDIO_RegisterPnpNotification"));
    ASSERT_NE (nullptr, registerEvents);

    const int event = ::eventfd (0, EFD_CLOEXEC | EFD_NONBLOCK);
    // The descriptor's number itself is passed as the pointer value; nothing is ever read through
    // it. Both event arguments get the same descriptor, so either signal would make it readable.
    void* handle = reinterpret_cast<void*> ((intptr_t) event);
    ASSERT_EQ (TSTATUS_SUCCESS, registerEvents (handle, handle, nullptr, 0, 0));
    ASSERT_EQ (0, ::dlclose (library));

    // A watcher left running in the unloaded code would crash on this plug.
    ASSERT_NE (0u, kivsim_plug ("kiv8", nullptr, KIVSIM_DEFAULT_RELEASE, nullptr));
    pollfd p { event, POLLIN, 0 };
    // poll returns 0 when 200 ms pass without a signal.
    EXPECT_EQ (0, ::poll (&p, 1, 200)) << "signalled by an unloaded library";

    // Leaves no interface behind for the tests that follow.
    kivsim_unplug_all();
    ::close (event);
}

TEST (SimLibrary, DriverPackageNamesTheLibraryThroughItsClassIdentifier)
{
    const auto ini = readFile (KIV_SIM_CUSTOM_INI);
    // The line breaks on both sides make sure the whole line matches. The same identifier must
    // stand in the registry file, which leads from it to the library's path.
    EXPECT_NE (std::string::npos, ini.find ("\nInterfaceGUID = {7E55C0DE-4B49-4156-8A11-5EC0DE000001}\n"));

    const auto registry = readFile (KIV_SIM_REGISTRY);
    // Position 0: the signature has to open the file.
    EXPECT_EQ (0u, registry.find ("REGEDIT4\n"));
    EXPECT_NE (std::string::npos, registry.find ("[HKEY_CLASSES_ROOT\\CLSID\\{7E55C0DE-4B49-4156-8A11-5EC0DE000001}\\InprocServer32]\n"));
    EXPECT_NE (std::string::npos, registry.find (std::string ("@=\"") + KIV_SIM_LIBRARY + "\"\n"));
    EXPECT_NE (std::string::npos, registry.find ("\"ThreadingModel\"=\"Both\"\n"));
}
} // namespace
