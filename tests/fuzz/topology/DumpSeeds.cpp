// Writes the configuration descriptors of the simulated KIV 4, KIV 8 and KIV 16 into a
// folder, as the fuzzer's seed corpus: topology_seed_dump <folder>

#include "device/UsbConfigurationDescriptor.h"
#include "device/UsbDevice.h"
#include "device/UsbDevices.h"
#include "sim/KivSimHooks.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: topology_seed_dump <folder>\n";
        return 2;
    }

    // A simulation folder of our own, so no plugged-in set of anybody else is touched.
    auto simFolder = juce::File::createTempFile ("kiv-seeds");
    simFolder.createDirectory();
    ::setenv ("KIV_SIM_DIR", simFolder.getFullPathName().toRawUTF8(), 1);

    const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    out.createDirectory();
    int result = 0;

    {
        juce::MessageManager::getInstance();

        struct Model { const char* name; int productId; };
        for (auto m : { Model { "kiv4", 6 }, Model { "kiv8", 7 }, Model { "kiv16", 10 } })
            kivsim_plug (m.name, nullptr, KIVSIM_DEFAULT_RELEASE, nullptr);

        UacLib::UsbDevices devices;
        for (auto m : { Model { "kiv4", 6 }, Model { "kiv8", 7 }, Model { "kiv16", 10 } })
        {
            auto* device = devices.getDevices (KIV_VENDOR_ID, m.productId).getFirst();
            auto configuration = device != nullptr ? device->getConfigurationDescriptor (0) : nullptr;
            if (configuration == nullptr)
            {
                std::cerr << "no configuration for " << m.name << "\n";
                result = 1;
                continue;
            }

            out.getChildFile (juce::String (m.name) + ".bin").replaceWithData (configuration->getData(), configuration->getLength());
        }

        kivsim_unplug_all();
    }

    juce::DeletedAtShutdown::deleteAll();
    juce::MessageManager::deleteInstance();
    simFolder.deleteRecursively();
    return result;
}
