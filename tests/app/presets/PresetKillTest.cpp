// The state file and the presets under SIGKILL: a child process (this program, running one
// case) saves the state of two products and presets in a loop and is killed at random
// moments. After every kill the state file parses with both products' elements and the
// presets list only whole presets of the names the child saves.

#include "app/presets/PresetDocument.h"
#include "app/presets/PresetStore.h"
#include "products/Kiv8ProductDefinition.h"
#include "products/KivRackProductDefinition.h"
#include "tests/app/presets/PresetFolder.h"
#include "tests/products/ConnectedProduct.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
constexpr const char* childSwitch = "KIV_PRESET_KILL_CHILD";
const juce::StringArray childNames { "Kill 0", "Kill 1", "Kill 2" };
} // namespace

TEST (PresetStoreKill, ChildSavesInALoop)
{
    if (std::getenv (childSwitch) == nullptr)
        GTEST_SKIP() << "runs only as the child of the kill test";

    producttests::ConnectedProduct kiv8 ("kiv8");
    PresetStore store (*kiv8.device, nullptr, *kiv8.definition);
    const auto& rack = KivRackProductDefinition::instance();

    for (int i = 0;; ++i)
    {
        auto gui = std::make_unique<juce::XmlElement> ("gui");
        gui->setAttribute ("pass", i);
        gui->setAttribute ("round", std::getenv (childSwitch));
        PresetStore::saveState (kiv8.writeElement(), std::move (gui), *kiv8.definition);

        auto rackDevice = std::make_unique<juce::XmlElement> ("device");
        rackDevice->setAttribute ("pass", i);
        rackDevice->setAttribute ("round", std::getenv (childSwitch));
        PresetStore::saveState (std::move (rackDevice), nullptr, rack);

        store.savePreset (childNames[i % childNames.size()]);
        if (i % 5 == 4)
            PresetStore::deletePreset (childNames[(i / 5) % childNames.size()], *kiv8.definition);
    }
}

TEST (PresetStoreKill, StateAndPresetsSurviveSigkill)
{
    presettests::PresetFolder folder;
    ProductFactories::registerAll();
    const auto& kiv8 = Kiv8ProductDefinition::instance();
    const auto& rack = KivRackProductDefinition::instance();
    juce::Random random (1234);

    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE (round);
        ::setenv (childSwitch, juce::String (round).toRawUTF8(), 1);
        juce::ChildProcess child;
        ASSERT_TRUE (child.start (juce::StringArray {
            juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName(),
            "--gtest_filter=PresetStoreKill.ChildSavesInALoop" }, 0));

        // Once the child has written both products in this round, it is killed at a random moment of its loop.
        const auto hasWritten = [&] {
            auto state = PresetDocument::readXml (folder.state());
            auto* element = PresetStore::findProductPreset (state.get(), rack);
            auto* device = element != nullptr ? element->getChildByName ("device") : nullptr;
            return device != nullptr && device->getIntAttribute ("round", -1) == round;
        };
        for (int waited = 0; ! hasWritten() && waited < 20000; ++waited)
            juce::Thread::sleep (1);
        ASSERT_TRUE (hasWritten());
        juce::Thread::sleep (random.nextInt (40));
        ASSERT_TRUE (child.kill());
        child.waitForProcessToFinish (10000);

        auto root = PresetDocument::readXml (folder.state());
        ASSERT_NE (root, nullptr) << folder.state().loadFileAsString();
        EXPECT_NE (PresetStore::findProductPreset (root.get(), kiv8), nullptr);
        EXPECT_NE (PresetStore::findProductPreset (root.get(), rack), nullptr);

        for (auto& file : PresetStore::listPresetFiles (kiv8))
        {
            auto preset = PresetDocument::readXml (file);
            ASSERT_NE (preset, nullptr) << file.getFullPathName();
            auto* element = PresetStore::findProductPreset (preset.get(), kiv8);
            ASSERT_NE (element, nullptr) << file.getFullPathName();
            EXPECT_TRUE (childNames.contains (element->getStringAttribute ("name"))) << file.getFullPathName();
            EXPECT_NE (element->getChildByName ("device"), nullptr);
        }
        EXPECT_LE (PresetStore::listPresetFiles (kiv8).size(), childNames.size());
    }
    ::unsetenv (childSwitch);

    // A kill between writing a temporary file and renaming it leaves the file; the next save
    // of the same file takes it away.
    producttests::ConnectedProduct connected ("kiv8");
    PresetStore store (*connected.device, nullptr, kiv8);
    ASSERT_TRUE (PresetStore::saveState (connected.writeElement(), nullptr, kiv8));
    ASSERT_TRUE (PresetStore::saveState (std::make_unique<juce::XmlElement> ("device"), nullptr, rack));
    for (auto& name : childNames)
        ASSERT_TRUE (store.savePreset (name));
    for (auto& file : folder.allFiles())
        EXPECT_FALSE (file.getFileName().contains (".tmp")) << file.getFullPathName();
}
