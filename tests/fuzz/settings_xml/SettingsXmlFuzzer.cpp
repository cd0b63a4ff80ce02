// Feeds arbitrary bytes through the preset store's file reader and its search for each
// product's element, then applies the element to the device objects of simulated KIV 4,
// KIV 8 and KIV 16 and writes their settings again, which must parse.

#include "app/presets/PresetDocument.h"
#include "app/presets/PresetStore.h"
#include "products/ProductFactory.h"
#include "products/SettingsDeserialiser.h"
#include "products/SettingsSerialiser.h"
#include "tests/fuzz/settings_xml/SettingsDevices.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize (int*, char***);
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace
{
juce::File inputFile()
{
    static const auto file = juce::File::createTempFile ("kiv-settings-fuzz.xml");
    return file;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    settingsfuzz::devices();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const auto file = inputFile();
    if (! file.replaceWithData (data, size))
        return 0;

    auto root = PresetDocument::readXml (file);
    if (root == nullptr)
        return 0;

    for (auto& d : settingsfuzz::devices())
    {
        auto* element = PresetStore::findProductPreset (root.get(), *d.definition);
        const juce::XmlElement* deviceElement = element != nullptr ? element->getChildByName ("device") : nullptr;
        if (deviceElement == nullptr)
            deviceElement = root->hasTagName ("device") ? root.get() : root->getChildByName ("device");
        if (deviceElement == nullptr)
            continue;

        auto factory = d.definition->createFactory (*d.device);
        factory->createSettingsDeserialiser()->read (*deviceElement);

        juce::XmlElement written ("device");
        factory->createSettingsSerialiser()->write (written);
        if (PresetDocument::parseText (written.toString()) == nullptr)
            std::abort();
    }
    return 0;
}
