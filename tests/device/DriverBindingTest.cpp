/*
 * Checks how the library finds its driver: it searches a folder for custom.ini, takes a class
 * identifier from it, looks up the library path in the registry and loads that library. Each
 * binding case writes these pieces into a scratch tree, with one of them altered or left out, and
 * then constructs UsbDevices on it. The outcome is read from isBound, the device count, the debug
 * log and the entry points. The registry is a text file named by an environment variable, and the
 * simulated driver has process-wide hooks, so both must be set before UsbDevices is constructed.
 * Two further tests cover the parsing of the identifier alone and a search folder that is itself a
 * link.
 */
#include "device/DriverLibrary.h"
#include "device/UsbDevices.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/SimulatedInterfaces.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <functional>

using namespace UacLib;

namespace
{
// Shared by custom.ini and the registry text, which must agree for a binding. It has to stay above
// iniText, because namespace-scope objects in one source file are initialised from top to bottom.
const juce::String guid ("{11111111-2222-3333-4444-555555555555}");

// The libraries are looked for beside the test executable, so the working directory doesn't matter
// and the path is absolute, as binding requires.
juce::File builtLibrary (const char* name)
{
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile).getParentDirectory().getChildFile (name);
}

juce::String driverLibrary() { return builtLibrary ("libkivusbaudioapi.so").getFullPathName(); }

// The library path is the default value (@) of the server key under the class identifier. Passing
// another serverKey gives an identifier that is registered but has no InprocServer32 entry.
juce::String registryFor (const juce::String& classId, const juce::String& libraryPath,
                          const juce::String& serverKey = "InprocServer32")
{
    return "REGEDIT4\n\n[HKEY_CLASSES_ROOT\\CLSID\\" + classId + "\\" + serverKey + "]\n@=\"" + libraryPath + "\"\n";
}

/** A scratch tree: "app" is the folder searched, "registry.reg" the registry stand-in. */
struct Fixture
{
    juce::TemporaryFile root;
    juce::File app, registry;

    Fixture()
    {
        root.getFile().createDirectory();
        app = root.getFile().getChildFile ("app");
        app.createDirectory();
        // Only the path is set here; the file doesn't exist until a case writes it, and the case
        // without custom.ini never does.
        registry = root.getFile().getChildFile ("registry.reg");
        ::setenv ("KIV_REGISTRY_FILE", registry.getFullPathName().toRawUTF8(), 1);
    }

    ~Fixture()
    {
        ::unsetenv ("KIV_REGISTRY_FILE");
        // Runs before root is destroyed, since a TemporaryFile removes a single file and not a
        // filled folder.
        root.getFile().deleteRecursively();
    }

    // Makes the folders in between, so "driver/x64/custom.ini" works in an empty app folder.
    void ini (const juce::String& relativePath, const juce::String& text)
    {
        auto f = app.getChildFile (relativePath);
        f.getParentDirectory().createDirectory();
        f.replaceWithText (text);
    }
};

// The spaces around the equals sign matter: readClassIdentifier returns nothing for
// "InterfaceGUID={...}".
const juce::String iniText = "[Driver]\nVendor = Tessmar\nInterfaceGUID = " + guid + "\nDriverName = kivaudio\n";

// One row of the table. prepare runs on a fresh Fixture with the driver hooks already reset, so a
// row states only what it needs and can't lean on the row before it.
struct BindingCase
{
    const char* name;
    std::function<void (Fixture&)> prepare;
    bool bound;
    // A function rather than a string, because the search messages contain the scratch folder's
    // path, which is known only once the Fixture exists.
    std::function<juce::String (Fixture&)> expectedLine;   // empty: none expected
    bool programFilesFallback = false;
};

// Shared by the rows where custom.ini is found but a later step fails; the log line is the same
// whichever step it was. A failed search logs the folder instead.
juce::String failedToLoad (Fixture&) { return "Failed to load dll."; }

// Rows that must not bind keep the other pieces valid where they can, so that the named defect
// decides the result. The malformed identifier, for example, also appears in the registry text,
// and the over-long path has 1 + 400 + 6 = 407 characters. The search depth is pinned from both
// sides: custom.ini below eight nested folders is found, below nine it is not.
const BindingCase bindingCases[] = {
    { "custom.ini in the executable's folder",
      [] (Fixture& f) { f.ini ("custom.ini", iniText); f.registry.replaceWithText (registryFor (guid, driverLibrary())); },
      true, {} },
    { "custom.ini in a sub-folder",
      [] (Fixture& f) { f.ini ("driver/x64/custom.ini", iniText); f.registry.replaceWithText (registryFor (guid, driverLibrary())); },
      true, {} },
    { "the marker in another letter case",
      [] (Fixture& f) { f.ini ("custom.ini", "interfaceguid = " + guid + "\n"); f.registry.replaceWithText (registryFor (guid, driverLibrary())); },
      true, {} },
    { "the first custom.ini in name order, a folder's own file before its sub-folders",
      [] (Fixture& f) {
          f.ini ("b/custom.ini", iniText);
          // This identifier has no registry key, so the row fails if the sub-folder's file is read
          // before a/custom.ini.
          f.ini ("a/x/custom.ini", "InterfaceGUID = {99999999-2222-3333-4444-555555555555}\n");
          f.ini ("a/custom.ini", iniText);
          f.registry.replaceWithText (registryFor (guid, driverLibrary()));
      },
      true, {} },
    { "a symbolic-link loop under the folder",
      [] (Fixture& f) {
          f.app.createSymbolicLink (f.app.getChildFile ("a/loop"), true);
          f.ini ("b/custom.ini", iniText);
          f.registry.replaceWithText (registryFor (guid, driverLibrary()));
      },
      true, {} },
    { "custom.ini reached only through a symbolic link",
      [] (Fixture& f) {
          auto outside = f.root.getFile().getChildFile ("outside");
          outside.createDirectory();
          outside.getChildFile ("custom.ini").replaceWithText (iniText);
          // Two links are laid, one to the folder and one to the file itself, and neither may
          // count as a find.
          outside.createSymbolicLink (f.app.getChildFile ("linked"), true);
          outside.getChildFile ("custom.ini").createSymbolicLink (f.app.getChildFile ("custom.ini"), true);
          f.registry.replaceWithText (registryFor (guid, driverLibrary()));
      },
      false, [] (Fixture& f) { return "Failed to find custom.ini file: " + f.app.getFullPathName(); } },
    { "custom.ini deeper than the search goes",
      [] (Fixture& f) { f.ini ("1/2/3/4/5/6/7/8/9/custom.ini", iniText); f.registry.replaceWithText (registryFor (guid, driverLibrary())); },
      false, [] (Fixture& f) { return "Failed to find custom.ini file: " + f.app.getFullPathName(); } },
    { "custom.ini at the deepest level searched",
      [] (Fixture& f) { f.ini ("1/2/3/4/5/6/7/8/custom.ini", iniText); f.registry.replaceWithText (registryFor (guid, driverLibrary())); },
      true, {} },
    { "no custom.ini",
      [] (Fixture&) {},
      false, [] (Fixture& f) { return "Failed to find custom.ini file: " + f.app.getFullPathName(); } },
    { "no class identifier",
      [] (Fixture& f) { f.ini ("custom.ini", "[Driver]\nVendor = Tessmar\n"); f.registry.replaceWithText (registryFor (guid, driverLibrary())); },
      false, failedToLoad },
    { "a malformed class identifier",
      [] (Fixture& f) { f.ini ("custom.ini", "InterfaceGUID = {..\\..\\evil}\n"); f.registry.replaceWithText (registryFor ("{..\\..\\evil}", driverLibrary())); },
      false, failedToLoad },
    { "no CLSID key",
      [] (Fixture& f) { f.ini ("custom.ini", iniText); f.registry.replaceWithText ("REGEDIT4\n\n[HKEY_CLASSES_ROOT\\Other]\n@=\"x\"\n"); },
      false, failedToLoad },
    { "no key for the class identifier",
      [] (Fixture& f) { f.ini ("custom.ini", iniText); f.registry.replaceWithText (registryFor ("{99999999-2222-3333-4444-555555555555}", driverLibrary())); },
      false, failedToLoad },
    { "no InprocServer32 key",
      [] (Fixture& f) { f.ini ("custom.ini", iniText); f.registry.replaceWithText (registryFor (guid, driverLibrary(), "LocalServer32")); },
      false, failedToLoad },
    { "a library file that does not exist",
      [] (Fixture& f) { f.ini ("custom.ini", iniText); f.registry.replaceWithText (registryFor (guid, f.app.getChildFile ("gone.so").getFullPathName())); },
      false, failedToLoad },
    { "a library path naming a FIFO",
      [] (Fixture& f) {
          // Nothing opens the write end, so an ordinary blocking open for reading would hang the
          // test instead of failing.
          auto fifo = f.app.getChildFile ("driver.so");
          ::mkfifo (fifo.getFullPathName().toRawUTF8(), 0600);
          f.ini ("custom.ini", iniText);
          f.registry.replaceWithText (registryFor (guid, fifo.getFullPathName()));
      },
      false, failedToLoad },
    { "a library path naming a folder",
      [] (Fixture& f) { f.ini ("custom.ini", iniText); f.registry.replaceWithText (registryFor (guid, f.app.getFullPathName())); },
      false, failedToLoad },
    { "an empty library path",
      [] (Fixture& f) { f.ini ("custom.ini", iniText); f.registry.replaceWithText (registryFor (guid, "")); },
      false, failedToLoad },
    { "a relative library path",
      [] (Fixture& f) { f.ini ("custom.ini", iniText); f.registry.replaceWithText (registryFor (guid, "libkivusbaudioapi.so")); },
      false, failedToLoad },
    { "a library path longer than the registry buffer",
      [] (Fixture& f) { f.ini ("custom.ini", iniText); f.registry.replaceWithText (registryFor (guid, "/" + juce::String::repeatedString ("a/", 200) + "lib.so")); },
      false, failedToLoad },
    { "a library lacking one entry point",
      [] (Fixture& f) { f.ini ("custom.ini", iniText); f.registry.replaceWithText (registryFor (guid, builtLibrary ("libkivusbaudioapi_missing.so").getFullPathName())); },
      false, failedToLoad },
    { "a driver with API major version 4",
      [] (Fixture& f) { f.ini ("custom.ini", iniText); f.registry.replaceWithText (registryFor (guid, driverLibrary())); kivsim_set_api_major_version (4); },
      false, failedToLoad },
    { "a driver whose version check fails",
      [] (Fixture& f) { f.ini ("custom.ini", iniText); f.registry.replaceWithText (registryFor (guid, driverLibrary())); kivsim_set_check_api_version (0); },
      false, failedToLoad },
    { "custom.ini under ProgramFilesDir",
      [] (Fixture& f) {
          // The app folder stays empty, so the first search finds nothing and the fallback is
          // needed. The file lies one level below the maker's folder, which shows that sub-folders
          // are searched there too.
          auto programFiles = f.root.getFile().getChildFile ("Program Files");
          programFiles.getChildFile ("Tessmar/Driver").createDirectory();
          programFiles.getChildFile ("Tessmar/Driver/custom.ini").replaceWithText (iniText);
          f.registry.replaceWithText (registryFor (guid, driverLibrary())
                                      + "\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion]\n\"ProgramFilesDir\"=\""
                                      + programFiles.getFullPathName() + "\"\n");
      },
      true, {}, true },
    { "ProgramFilesDir without the maker's folder",
      [] (Fixture& f) {
          // The scratch root serves as ProgramFilesDir and has no maker's folder. The expected
          // line names that absent folder and not app, which shows that the fallback search was
          // the last one made.
          f.registry.replaceWithText ("REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion]\n\"ProgramFilesDir\"=\""
                                      + f.root.getFile().getFullPathName() + "\"\n");
      },
      false, [] (Fixture& f) { return "Failed to find custom.ini file: " + f.root.getFile().getChildFile ("Tessmar").getFullPathName(); },
      true },
};
} // namespace

TEST (DriverBinding, FindsAndBindsTheDriverOrBindsNothing)
{
    testsupport::SimulatedInterfaces sim;
    // Plugged once for all rows, so a count of 0 means that no driver was bound and not that no
    // device was there.
    sim.plug ("kiv8");

    for (const auto& c : bindingCases)
    {
        SCOPED_TRACE (c.name);
        // The rows for API version 4 and the failing version check change process-wide state,
        // which would make the later ProgramFilesDir row fail. It must precede prepare, or it
        // would undo what the row sets.
        kivsim_reset_hooks();
        Fixture fixture;
        c.prepare (fixture);
        // Started before UsbDevices is constructed, to catch what is logged during the search and
        // the load.
        testsupport::DebugCapture log;

        DriverLibrary::Options options;
        options.searchFolder = fixture.app;
        options.programFilesFallback = c.programFilesFallback;
        UsbDevices devices (options);

        EXPECT_EQ (devices.getDriver().isBound(), c.bound);
        EXPECT_EQ (devices.getDevices (KIV_VENDOR_ID, 7).size(), c.bound ? 1 : 0);

        if (c.expectedLine)
            EXPECT_TRUE (log.contains (c.expectedLine (fixture).toStdString())) << "missing line: " << c.expectedLine (fixture);

        // A failed binding must leave no entry point behind. This matters most for the library
        // lacking one function, where others could already have been resolved.
        if (! c.bound)
        {
            const auto& d = devices.getDriver();
            EXPECT_EQ (d.TUSBAUDIO_EnumerateDevices, nullptr);
            EXPECT_EQ (d.TUSBAUDIO_OpenDeviceByIndex, nullptr);
            EXPECT_EQ (d.TUSBAUDIO_AudioControlRequestGet, nullptr);
        }
    }
}

// Reading and judging are separate steps. readClassIdentifier matches the marker in any letter
// case and returns the text from brace to brace unchanged, dropping what trails it, even when a
// group is missing or a digit isn't hexadecimal; isWellFormedClassIdentifier then turns such text
// down, and the empty string too.
TEST (DriverBinding, ReadsTheClassIdentifierFromCustomIni)
{
    struct Case { const char* text; const char* classId; bool wellFormed; };
    const Case cases[] = {
        { "InterfaceGUID = {7E55C0DE-4B49-4156-8A11-5EC0DE000001}\n", "{7E55C0DE-4B49-4156-8A11-5EC0DE000001}", true },
        { "a=1\r\nINTERFACEGUID = {7e55c0de-4b49-4156-8a11-5ec0de000001} trailing", "{7e55c0de-4b49-4156-8a11-5ec0de000001}", true },
        { "InterfaceGUID = {7E55C0DE-4B49-4156-8A11}", "{7E55C0DE-4B49-4156-8A11}", false },
        { "InterfaceGUID = {7E55C0DE-4B49-4156-8A11-5EC0DE00000G}", "{7E55C0DE-4B49-4156-8A11-5EC0DE00000G}", false },
        { "InterfaceGUID = no closing brace", "", false },
        { "InterfaceGUID={7E55C0DE-4B49-4156-8A11-5EC0DE000001}", "", false },
        { "", "", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        const auto classId = DriverLibrary::readClassIdentifier (c.text);
        EXPECT_EQ (classId, juce::String (c.classId));
        EXPECT_EQ (DriverLibrary::isWellFormedClassIdentifier (classId), c.wellFormed);
    }
}

// The counterpart to the symbolic-link row in the table: links met during the search are not
// followed, but the starting folder may be one.
TEST (DriverBinding, TheProgramsFolderReachedThroughALinkIsStillSearched)
{
    testsupport::SimulatedInterfaces sim;
    Fixture fixture;
    fixture.ini ("driver/custom.ini", iniText);
    fixture.registry.replaceWithText (registryFor (guid, driverLibrary()));
    const auto linked = fixture.root.getFile().getChildFile ("linked-app");
    // Stops here if the link can't be made, since the search would then fail for want of a folder
    // and say nothing about links.
    ASSERT_TRUE (fixture.app.createSymbolicLink (linked, true));

    DriverLibrary::Options options;
    options.searchFolder = linked;
    // With the fallback off, a binding can only come from the linked folder.
    options.programFilesFallback = false;
    UsbDevices devices (options);
    EXPECT_TRUE (devices.getDriver().isBound());
}
