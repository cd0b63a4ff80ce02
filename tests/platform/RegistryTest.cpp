#include "platform/Registry.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cstdlib>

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
    Registry::Key clsid = 0, guid = 0, server = 0;
    ASSERT_EQ (Registry::openKey (Registry::classesRoot, "clsid", clsid), Registry::success);
    ASSERT_EQ (Registry::openKey (clsid, "{7e55c0de-4b49-4156-8a11-5ec0de000001}", guid), Registry::success);
    ASSERT_EQ (Registry::openKey (guid, "InProcServer32", server), Registry::success);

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
    EXPECT_EQ (Registry::queryValue (key, "ProgramFilesDir", small, size), Registry::moreData);
    EXPECT_EQ (size, 14u) << "the size needed, terminator included";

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
    EXPECT_EQ (Registry::openKey (Registry::classesRoot, "CLSID", key), Registry::notFound);
}
