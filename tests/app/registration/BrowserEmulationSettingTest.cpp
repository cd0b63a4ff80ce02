/*
 * Runs BrowserEmulationSetting::apply against registry files of its own, reached through
 * KIV_REGISTRY_FILE, and checks both the result and what is left on disk. Each case starts from a
 * prepared file, or none, applies the setting twice, then either reads the value back through
 * platform::Registry or checks that the file was left alone. The variable has to be set before
 * apply runs and is cleared at the end of each test, as the whole process shares the environment.
 */
#include "app/registration/BrowserEmulationSetting.h"
#include "platform/Registry.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <sys/stat.h>

namespace
{
// Gives 0 for a file that does not exist, so in the "no file" case a newly written file still
// counts as a change.
ino_t inodeOf (const juce::File& file)
{
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_ino : 0;
}

TEST (BrowserEmulationSetting, Writes11000UnlessItIsAlreadyThereAsANumber)
{
    const juce::String section = "[HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_BROWSER_EMULATION]\n";
    // 0x2af8 is 11000 and 0x2710 is 10000. The bytes f8,2a,00,00 also spell 11000, lowest byte
    // first, but the value is rewritten because its type is not a number.
    const struct { const char* name; juce::String file; bool writes; } cases[] = {
        { "no file", {}, true },
        { "no key", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Other]\n\"A\"=\"b\"\n", true },
        { "no value", "REGEDIT4\n\n" + section + "\"Other.exe\"=dword:00002af8\n", true },
        { "11000 as a number", "REGEDIT4\n\n" + section + "\"KIV.exe\"=dword:00002af8\n", false },
        { "11000 with another case", "REGEDIT4\n\n" + section.toLowerCase() + "\"kiv.EXE\"=dword:00002AF8\n", false },
        { "another number", "REGEDIT4\n\n" + section + "\"KIV.exe\"=dword:00002710\n", true },
        { "11000 as text", "REGEDIT4\n\n" + section + "\"KIV.exe\"=\"11000\"\n", true },
        { "11000 as bytes", "REGEDIT4\n\n" + section + "\"KIV.exe\"=hex:f8,2a,00,00\n", true },
    };

    for (const auto& c : cases)
    {
        juce::TemporaryFile folder;
        ASSERT_TRUE (folder.getFile().createDirectory());
        const auto file = folder.getFile().getChildFile ("kiv.reg");
        if (c.file.isNotEmpty())
        {
            ASSERT_TRUE (file.replaceWithText (c.file, false, false, "\n"));
        }
        ::setenv ("KIV_REGISTRY_FILE", file.getFullPathName().toRawUTF8(), 1);

        // A new file put in place of the old one has another inode even when the text is the same,
        // so comparing text alone would miss a needless replacement.
        const auto inodeBefore = inodeOf (file);
        const auto before = file.loadFileAsString();

        EXPECT_EQ (BrowserEmulationSetting::apply(), c.writes) << c.name;
        EXPECT_FALSE (BrowserEmulationSetting::apply()) << c.name << ": the second time nothing is written";

        if (c.writes)
        {
            EXPECT_NE (inodeOf (file), inodeBefore) << c.name << ": the file is replaced as a whole";
            platform::Registry::Key key = 0;
            uint32_t type = 0, value = 0;
            ASSERT_EQ (platform::Registry::openKey (platform::Registry::currentUser, BrowserEmulationSetting::keyPath, key), platform::Registry::success) << c.name;
            EXPECT_EQ (platform::Registry::queryDword (key, "KIV.exe", type, value), platform::Registry::success) << c.name;
            platform::Registry::closeKey (key);
            EXPECT_EQ (type, (uint32_t) platform::Registry::typeDword) << c.name;
            EXPECT_EQ (value, 11000u) << c.name;
        }
        else
        {
            EXPECT_EQ (inodeOf (file), inodeBefore) << c.name;
            EXPECT_EQ (file.loadFileAsString(), before) << c.name;
        }

        // The folder may still hold kiv.reg, and TemporaryFile's own clean-up does not empty a
        // folder.
        folder.getFile().deleteRecursively();
    }
    ::unsetenv ("KIV_REGISTRY_FILE");
}

TEST (BrowserEmulationSetting, AnUnwritableRegistryIsIgnored)
{
    ::setenv ("KIV_REGISTRY_FILE", "/nonexistent/folder/kiv.reg", 1);
    EXPECT_FALSE (BrowserEmulationSetting::apply());
    ::unsetenv ("KIV_REGISTRY_FILE");
}
} // namespace
