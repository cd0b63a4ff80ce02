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

struct Devices
{
    /** Plugged before the device list makes its first enumeration. */
    struct Plugged
    {
        Plugged()
        {
            for (const char* model : { "kiv4", "kiv8", "kiv16" })
                kivsim_plug (model, nullptr, KIVSIM_DEFAULT_RELEASE, nullptr);
        }
        ~Plugged() { kivsim_unplug_all(); }
    };

    Devices()
    {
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
                    all.push_back (std::move (d));
                }
    }

    ~Devices() { all.clear(); }

    Plugged plugged;
    UacLib::UsbDevices list;
    std::vector<Device> all;
};

/** Never destroyed at exit, when the simulated driver may be gone already; release()
    frees it. */
inline std::unique_ptr<Devices>& holder()
{
    static auto* devices = new std::unique_ptr<Devices>();
    return *devices;
}

/** Plugs and opens the three models once, in a simulation folder of their own. */
inline std::vector<Device>& devices()
{
    auto& h = holder();
    if (h == nullptr)
    {
        auto simFolder = juce::File::createTempFile ("kiv-settings-fuzz");
        simFolder.createDirectory();
        ::setenv ("KIV_SIM_DIR", simFolder.getFullPathName().toRawUTF8(), 1);
        juce::MessageManager::getInstance();
        ProductFactories::registerAll();
        h = std::make_unique<Devices>();
    }
    return h->all;
}

/** Unplugs them and shuts the framework down, for a program that ends normally. */
inline void release()
{
    holder().reset();
    juce::DeletedAtShutdown::deleteAll();
    juce::MessageManager::deleteInstance();
}
} // namespace settingsfuzz
