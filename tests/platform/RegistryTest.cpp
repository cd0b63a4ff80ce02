/*
 * Exercises a registry kept in a REGEDIT4 text file that the KIV_REGISTRY_FILE environment
 * variable names. The fixture writes a small file, points the variable at it and unsets it
 * afterwards. Tests open a key to get a handle, query values through that handle and close it. The
 * write tests also compare the file's text, because setDword must leave unrelated lines alone.
 * Some tests point the variable elsewhere halfway, so calls have to follow its current value.
 */
#include "platform/Registry.h"
#include "tests/support/BlockingFifo.h"
#include "tests/support/DebugCapture.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>
#include <functional>
#include <memory>

using platform::Registry;

namespace
{
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        file.getFile().replaceWithText (R"(REGEDIT4

[HKEY_CLASSES_ROOT\CLSID\{7E55C0DE-4B49-4156-8A11-5EC0DE000001}\InprocServer32]
@="C:\\Program Files\\Tessmar\\api.dll"
"ThreadingModel"="Both"

[HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Windows\CurrentVersion]
"ProgramFilesDir"="/opt/programs"
"Quoted"="say \"hi\""
)");
        ::setenv ("KIV_REGISTRY_FILE", file.getFile().getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override { ::unsetenv ("KIV_REGISTRY_FILE"); }

    // Folds every failure into the text "<error>", so one comparison covers both status and
    // content. size goes in as the capacity of the buffer.
    static std::string read (Registry::Key key, const std::string& name)
    {
        char buffer[260] = {};
        uint32_t size = sizeof (buffer);
        return Registry::queryValue (key, name, buffer, size) == Registry::success ? std::string (buffer) : "<error>";
    }

    juce::TemporaryFile file { ".reg" };
};
} // namespace

TEST_F (RegistryTest, OpensKeysStepByStepIgnoringCase)
{
    // Each step opens a path relative to the handle before it, in other capitals than the file
    // uses: "clsid" for CLSID, and lower-case hex digits in the GUID.
    Registry::Key clsid = 0, guid = 0, server = 0;
    ASSERT_EQ (Registry::openKey (Registry::classesRoot, "clsid", clsid), Registry::success);
    ASSERT_EQ (Registry::openKey (clsid, "{7e55c0de-4b49-4156-8a11-5ec0de000001}", guid), Registry::success);
    ASSERT_EQ (Registry::openKey (guid, "InProcServer32", server), Registry::success);

    // An empty name asks for the key's default value, the @ line. The doubled backslashes of the
    // file come back single.
    EXPECT_EQ (read (server, ""), "C:\\Program Files\\Tessmar\\api.dll");
    EXPECT_EQ (read (server, "threadingmodel"), "Both");
    EXPECT_EQ (read (server, "Missing"), "<error>");

    for (auto k : { server, guid, clsid })
        Registry::closeKey (k);

    EXPECT_EQ (read (server, ""), "<error>") << "a closed key reads nothing";
}

TEST_F (RegistryTest, MissingKeysAndRootsAreErrors)
{
    Registry::Key key = 0;
    // The CLSID key exists but this child does not, and the file has nothing below the
    // current-user root. Both are notFound, while 12345, neither a root nor an opened handle, is a
    // different error.
    EXPECT_EQ (Registry::openKey (Registry::classesRoot, "CLSID\\{00000000-0000-0000-0000-000000000000}", key), Registry::notFound);
    EXPECT_EQ (Registry::openKey (Registry::currentUser, "Software", key), Registry::notFound);
    EXPECT_EQ (Registry::openKey (12345, "CLSID", key), Registry::invalidParameter);
}

TEST_F (RegistryTest, ValuesNeedABufferLargeEnough)
{
    Registry::Key key = 0;
    ASSERT_EQ (Registry::openKey (Registry::localMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", key), Registry::success);

    char small[5] = {};
    uint32_t size = sizeof (small);
    // "/opt/programs" has 13 characters, so it needs 14 bytes with the terminator. Five are too
    // few, and size is overwritten with the need.
    EXPECT_EQ (Registry::queryValue (key, "ProgramFilesDir", small, size), Registry::moreData);
    EXPECT_EQ (size, 14u) << "the size needed, terminator included";

    // A null buffer makes this a pure size query, which succeeds although size goes in as 0; a
    // real buffer that is too short gets moreData.
    size = 0;
    EXPECT_EQ (Registry::queryValue (key, "ProgramFilesDir", nullptr, size), Registry::success);
    EXPECT_EQ (size, 14u);

    EXPECT_EQ (read (key, "ProgramFilesDir"), "/opt/programs");
    EXPECT_EQ (read (key, "Quoted"), "say \"hi\"");
    Registry::closeKey (key);
}

TEST_F (RegistryTest, AMissingBackingFileIsAnEmptyRegistry)
{
    ::setenv ("KIV_REGISTRY_FILE", "/nonexistent/kiv.reg", 1);
    Registry::Key key = 0;
    // SetUp's file still exists, but the variable now names a path that does not. That reads like
    // an absent key and not as a separate error.
    EXPECT_EQ (Registry::openKey (Registry::classesRoot, "CLSID", key), Registry::notFound);
}

namespace
{
// Adds whole-file and by-path reading to the fixture, so a write can be checked both as text and
// through the registry's own parser.
class RegistryWriteTest : public RegistryTest
{
protected:
    static constexpr const char* emulationKey = "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION";

    std::string contents() const { return file.getFile().loadFileAsString().toStdString(); }

    // Opens, reads and closes in one go and returns type and value. A failure of either step gives
    // {0, 0}; a stored 0 would still carry its type.
    static std::pair<uint32_t, uint32_t> readDword (Registry::Key root, const std::string& path, const std::string& name)
    {
        Registry::Key key = 0;
        uint32_t type = 0, value = 0;
        if (Registry::openKey (root, path, key) != Registry::success)
            return { 0, 0 };
        const auto status = Registry::queryDword (key, name, type, value);
        Registry::closeKey (key);
        return status == Registry::success ? std::pair (type, value) : std::pair (0u, 0u);
    }
};
} // namespace

TEST_F (RegistryTest, ValueTypesAreTold)
{
    // 2AF8 in hex is 2 * 4096 + 10 * 256 + 15 * 16 + 8 = 11000. "Broken" has no hex digits, and
    // "TooLong" has nine, one more than 32 bits can hold.
    file.getFile().replaceWithText ("REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Kiv]\n"
                                    "\"Text\"=\"11000\"\n\"Number\"=dword:00002AF8\n\"Bytes\"=hex:01,02\n"
                                    "\"Multi\"=hex(7):41,00,00,00\n\"Broken\"=dword:xyz\n\"TooLong\"=dword:123456789\n");
    Registry::Key key = 0;
    ASSERT_EQ (Registry::openKey (Registry::currentUser, "software\\kiv", key), Registry::success);

    // A value of another type is still a success: its type is told and the number is 0, so hex(7)
    // reports 7. A malformed dword counts as absent.
    const struct { const char* name; int status; uint32_t type, value; } cases[] = {
        { "Number", Registry::success, Registry::typeDword, 11000 },
        { "Text", Registry::success, Registry::typeString, 0 },
        { "Bytes", Registry::success, Registry::typeBinary, 0 },
        { "Multi", Registry::success, 7, 0 },
        { "Broken", Registry::notFound, 0, 0 },
        { "TooLong", Registry::notFound, 0, 0 },
        { "Missing", Registry::notFound, 0, 0 },
    };
    for (const auto& c : cases)
    {
        // Both start at 99, so the zeroes expected on failure prove that queryDword set its
        // outputs.
        uint32_t type = 99, value = 99;
        EXPECT_EQ (Registry::queryDword (key, c.name, type, value), c.status) << c.name;
        EXPECT_EQ (type, c.type) << c.name;
        EXPECT_EQ (value, c.value) << c.name;
    }

    char buffer[16] = {};
    uint32_t size = sizeof (buffer);
    EXPECT_EQ (Registry::queryValue (key, "Number", buffer, size), Registry::unsupportedType) << "a number is not read as text";
    EXPECT_EQ (read (key, "Text"), "11000");
    Registry::closeKey (key);
}

TEST_F (RegistryWriteTest, WritesANumberIntoANewKeyKeepingTheRestOfTheFile)
{
    const auto before = contents();
    ASSERT_EQ (Registry::setDword (Registry::currentUser, emulationKey, "KIV.exe", 11000), Registry::success);

    const auto after = contents();
    EXPECT_EQ (after.compare (0, before.size(), before), 0) << "every earlier line stays as it was";
    // replaceWithText ends lines with CR LF by default, so the section added to the fixture's file
    // must do the same, after a blank line. The number is written as eight lower-case hex digits.
    EXPECT_NE (after.find ("\r\n\r\n[HKEY_CURRENT_USER\\" + std::string (emulationKey) + "]\r\n\"KIV.exe\"=dword:00002af8\r\n"), std::string::npos) << after;
    // Read back in other capitals, since a name that was written is matched without regard to case
    // too.
    EXPECT_EQ (readDword (Registry::currentUser, emulationKey, "kiv.EXE"), std::pair (uint32_t (Registry::typeDword), 11000u));
    EXPECT_EQ (read (Registry::localMachine, ""), "<error>");

    Registry::Key key = 0;
    ASSERT_EQ (Registry::openKey (Registry::localMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", key), Registry::success);
    EXPECT_EQ (read (key, "Quoted"), "say \"hi\"");
    Registry::closeKey (key);
}

TEST_F (RegistryWriteTest, ReplacesAValueOfAnyTypeInItsSection)
{
    file.getFile().replaceWithText ("REGEDIT4\n; kept\n\n[HKEY_CURRENT_USER\\" + juce::String (emulationKey) + "]\n"
                                    "\"Other.exe\"=dword:00000001\n\"KIV.exe\"=\"text\"\n\n[HKEY_CURRENT_USER\\Software\\Next]\n\"A\"=\"b\"\n");
    // The old value is a string, so the type has to change along with the data, in the same place
    // between its neighbours.
    ASSERT_EQ (Registry::setDword (Registry::currentUser, emulationKey, "KIV.exe", 11000), Registry::success);
    // This name is new to an existing section: it goes after the section's last value, ahead of
    // the blank line before the next section. The largest 32-bit number must not turn negative or
    // be cut.
    ASSERT_EQ (Registry::setDword (Registry::currentUser, emulationKey, "New.exe", 0xffffffffu), Registry::success);

    const juce::String expected ("REGEDIT4\n; kept\n\n[HKEY_CURRENT_USER\\" + std::string (emulationKey) + "]\n"
                                 "\"Other.exe\"=dword:00000001\n\"KIV.exe\"=dword:00002af8\n\"New.exe\"=dword:ffffffff\n\n"
                                 "[HKEY_CURRENT_USER\\Software\\Next]\n\"A\"=\"b\"\n");
    EXPECT_EQ (contents(), expected.replace ("\n", "\r\n").toStdString()) << "the file keeps its CR LF line ends";
    EXPECT_EQ (readDword (Registry::currentUser, emulationKey, "New.exe").second, 0xffffffffu);
}

TEST_F (RegistryWriteTest, AMissingFileIsCreatedAndAnUnwritableOneIsAnError)
{
    // TemporaryFile only picks an unused name, so the path is free to become a folder.
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    const auto fresh = folder.getFile().getChildFile ("fresh.reg");
    ::setenv ("KIV_REGISTRY_FILE", fresh.getFullPathName().toRawUTF8(), 1);

    ASSERT_EQ (Registry::setDword (Registry::currentUser, "Software\\Kiv", "Level", 42), Registry::success);
    // A file made from scratch gets the header and plain LF line ends, unlike one that already
    // uses CR LF. 42 is 2a in hex.
    EXPECT_EQ (fresh.loadFileAsString(), "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Kiv]\n\"Level\"=dword:0000002a\n");
    EXPECT_EQ (folder.getFile().findChildFiles (juce::File::findFiles, false).size(), 1) << "no temporary file is left";
    // Recursive because the folder still holds fresh.reg, and a plain delete does not remove a
    // folder with content.
    folder.getFile().deleteRecursively();

    ::setenv ("KIV_REGISTRY_FILE", "/nonexistent/folder/kiv.reg", 1);
    EXPECT_EQ (Registry::setDword (Registry::currentUser, "Software\\Kiv", "Level", 42), Registry::writeFailed);
    // The path is still unwritable here, so this result shows that a bad root is reported ahead of
    // a failed write.
    EXPECT_EQ (Registry::setDword (4242, "Software\\Kiv", "Level", 42), Registry::invalidParameter);
}

TEST_F (RegistryWriteTest, AFileThatCannotBeReadIsNeitherOpenedNorReplaced)
{
    juce::TemporaryFile folder;
    ASSERT_TRUE (folder.getFile().createDirectory());
    // The section stands before 5 MiB of padding on one comment line. A reader that took in just
    // the start of the file would find the key, so notFound shows that the whole file is refused.
    const auto bigText = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Driver]\n\"Kept\"=dword:00000001\n"
                         + std::string (5 * 1024 * 1024, ';') + "\n";
    // Filled by the two FIFO cases and reset at the end of their round, so null means that the
    // current case is an ordinary file.
    std::unique_ptr<testsupport::BlockingFifo> fifo;

    const struct
    {
        const char* name;
        std::function<void (const juce::File&)> make;
    } cases[] = {
        { "a FIFO", [&] (const juce::File& path) { fifo = std::make_unique<testsupport::BlockingFifo> (path.getFullPathName().toStdString()); } },
        { "a link to a FIFO",
          [&] (const juce::File& path) {
              const auto target = path.getSiblingFile ("fifo");
              fifo = std::make_unique<testsupport::BlockingFifo> (target.getFullPathName().toStdString());
              ASSERT_TRUE (target.createSymbolicLink (path, true));
          } },
        { "a file larger than 4 MiB", [&] (const juce::File& path) { ASSERT_TRUE (path.replaceWithText (bigText)); } },
    };

    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case has a folder of its own (case0, case1, ...), so the search for leftovers below
        // sees just the files of this case.
        const auto path = folder.getFile().getChildFile ("case" + juce::String (n++)).getChildFile ("kiv.reg");
        ASSERT_TRUE (path.getParentDirectory().createDirectory());
        ::setenv ("KIV_REGISTRY_FILE", path.getFullPathName().toRawUTF8(), 1);
        c.make (path);
        // Loading a FIFO as text could block the test, so only the ordinary file is remembered for
        // comparison.
        const auto before = fifo == nullptr ? path.loadFileAsString() : juce::String();
        testsupport::DebugCapture capture;

        Registry::Key key = 0;
        EXPECT_EQ (Registry::openKey (Registry::currentUser, "Software\\Driver", key), Registry::notFound);
        EXPECT_EQ (Registry::setDword (Registry::currentUser, emulationKey, "KIV.exe", 11000), Registry::writeFailed);
        // The second attempt must fail in the same way without repeating the message that is
        // counted below.
        EXPECT_EQ (Registry::setDword (Registry::currentUser, emulationKey, "KIV.exe", 11000), Registry::writeFailed);

        int said = 0;
        for (auto& line : capture.lines())
            said += line.find ("nothing is written") != std::string::npos ? 1 : 0;
        EXPECT_EQ (said, 1) << "said once";

        if (fifo != nullptr)
        {
            EXPECT_EQ (fifo->openedBy(), 0);
            fifo.reset();
            struct stat info {};
            // lstat does not follow links, so a link still in place counts as well as the FIFO
            // itself; a regular file here would mean that the write had replaced it.
            EXPECT_TRUE (::lstat (path.getFullPathName().toRawUTF8(), &info) == 0 && ! S_ISREG (info.st_mode)) << "left in place";
        }
        else
        {
            EXPECT_TRUE (path.getSize() > 4 * 1024 * 1024 && path.loadFileAsString() == before) << "left as it was";
        }
        // A refused write must leave no temporary file next to the target; the pattern matches
        // names that extend kiv.reg.
        EXPECT_EQ (path.getParentDirectory().findChildFiles (juce::File::findFiles, false, "kiv.reg.*").size(), 0);
    }
}
