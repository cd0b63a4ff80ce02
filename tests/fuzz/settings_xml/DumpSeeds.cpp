// Writes the fuzzer's seed corpus: each simulated model's settings as a preset, a state file
// of all three, and a file of a foreign root: settings_seed_dump <folder>

#include "app/presets/PresetDocument.h"
#include "app/presets/PresetStore.h"
#include "tests/fuzz/settings_xml/SettingsDevices.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: settings_seed_dump <folder>\n";
        return 2;
    }

    const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    out.createDirectory();

    const auto state = out.getChildFile ("state.xml");
    state.deleteFile();
    for (auto& d : settingsfuzz::devices())
    {
        PresetStore store (*d.device, nullptr, *d.definition);
        const auto name = d.definition->getName().toLowerCase().removeCharacters (" ");
        if (! store.exportPreset (out.getChildFile (name + ".xml"), d.definition->getName()))
            return 1;

        // The state file, one product after another.
        PresetDocument document (state, true);
        document.setProductElement (*d.definition, PresetStore::loadDeviceSettings (out.getChildFile (name + ".xml"), *d.definition),
                                    std::make_unique<juce::XmlElement> ("gui"), {});
        if (! document.write())
            return 1;
    }

    out.getChildFile ("foreign.xml").replaceWithText ("<?xml version=\"1.0\"?>\n<settings vendor=\"other\"><preset product=\"x\"/></settings>\n");
    std::cout << "seeds written to " << out.getFullPathName() << "\n";
    settingsfuzz::release();
    return 0;
}
