// The built driver package: the libraries' exported symbols and the files beside them.

#include "device/TUsbAudioApi.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fstream>
#include <sstream>

namespace
{
const char* const entryPoints[] = {
#define KIVSIM_ENTRY_POINT_NAME(name, ret, params) #name,
    TUSBAUDIO_ENTRY_POINTS (KIVSIM_ENTRY_POINT_NAME)
#undef KIVSIM_ENTRY_POINT_NAME
};

std::string readFile (const char* path)
{
    std::ifstream in (path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST (SimLibrary, CompleteBuildExportsEveryEntryPointAndNothingInternal)
{
    void* library = ::dlopen (KIV_SIM_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (nullptr, library) << ::dlerror();

    for (auto* name : entryPoints)
        EXPECT_NE (nullptr, ::dlsym (library, name)) << name;

    EXPECT_NE (nullptr, ::dlsym (library, "kivsim_plug"));
    EXPECT_EQ (nullptr, ::dlsym (library, "_ZN6kivsim9SimDriver8instanceEv")) << "internal classes stay hidden";

    ::dlclose (library);
}

TEST (SimLibrary, MissingBuildLacksExactlyGetDfuStatus)
{
    void* library = ::dlopen (KIV_SIM_MISSING_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (nullptr, library) << ::dlerror();

    for (auto* name : entryPoints)
        EXPECT_EQ (std::string (name) != "TUSBAUDIO_GetDfuStatus", ::dlsym (library, name) != nullptr) << name;

    ::dlclose (library);
}

TEST (SimLibrary, DriverPackageNamesTheLibraryThroughItsClassIdentifier)
{
    const auto ini = readFile (KIV_SIM_CUSTOM_INI);
    EXPECT_NE (std::string::npos, ini.find ("\nInterfaceGUID = {7E55C0DE-4B49-4156-8A11-5EC0DE000001}\n"));

    const auto registry = readFile (KIV_SIM_REGISTRY);
    EXPECT_EQ (0u, registry.find ("REGEDIT4\n"));
    EXPECT_NE (std::string::npos, registry.find ("[HKEY_CLASSES_ROOT\\CLSID\\{7E55C0DE-4B49-4156-8A11-5EC0DE000001}\\InprocServer32]\n"));
    EXPECT_NE (std::string::npos, registry.find (std::string ("@=\"") + KIV_SIM_LIBRARY + "\"\n"));
    EXPECT_NE (std::string::npos, registry.find ("\"ThreadingModel\"=\"Both\"\n"));
}
} // namespace
