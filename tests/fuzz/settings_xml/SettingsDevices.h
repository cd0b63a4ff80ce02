#pragma once

// The simulated KIV 4, KIV 8 and KIV 16, each opened with its device object and factory,
// in a simulation folder of their own; for the settings fuzzer and its seed dump.

#include "device/UacTopology.h"
#include "device/UsbDevice.h"
#include "device/UsbDevices.h"
#include "models/ProductDictionary.h"
#include "models/TessmarInterface.h"
#include "products/ProductDefinition.h"
#include "products/ProductFactories.h"
#include "sim/KivSimHooks.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace settingsfuzz
{
struct Device
{
    const ProductDefinition* definition = nullptr;
    std::unique_ptr<UacLib::UacTopology> topology;
    std::unique_ptr<TessmarInterface> device;
};

/** Plugs and opens the three models once; they live until exit. */
inline std::vector<Device>& devices()
{
    static std::vector<Device> all = [] {
        auto simFolder = juce::File::createTempFile ("kiv-settings-fuzz");
        simFolder.createDirectory();
        ::setenv ("KIV_SIM_DIR", simFolder.getFullPathName().toRawUTF8(), 1);
        juce::MessageManager::getInstance();
        ProductFactories::registerAll();

        for (const char* model : { "kiv4", "kiv8", "kiv16" })
            kivsim_plug (model, nullptr, KIVSIM_DEFAULT_RELEASE, nullptr);

        static UacLib::UsbDevices list;
        std::vector<Device> result;
        juce::Array<const ProductDefinition*> definitions;
        ProductDictionary::getInstance()->getProducts (definitions);
        for (auto* definition : definitions)
            for (auto* usb : list.getDevices (definition->getVendorId(), definition->getProductId()))
                if (usb->open() == 0)
                {
                    Device d;
                    d.definition = definition;
                    d.topology = std::make_unique<UacLib::UacTopology> (usb);
                    d.device = std::make_unique<TessmarInterface> (*d.topology, *definition, nullptr);
                    result.push_back (std::move (d));
                }
        return result;
    }();
    return all;
}
} // namespace settingsfuzz
