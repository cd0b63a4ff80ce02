// Gallery pages of each model's main window as the window manager opens it after connecting
// a simulated interface.

#include "app/WindowManager.h"
#include "app/presets/PresetStore.h"
#include "models/ProductDictionary.h"
#include "models/TessmarInterface.h"
#include "products/ProductDefinition.h"
#include "products/ProductFactories.h"
#include "sim/KivSimHooks.h"
#include "tests/support/StillMeters.h"
#include "tests/ui/gallery/Gallery.h"

#include <cstdlib>

namespace
{
/** The main window's picture, taken after the window manager connected the interface and
    opened the window. */
class MainWindowPage : public juce::Component
{
public:
    MainWindowPage (const char* model, gallery::Context& context)
    {
        useOwnFolders();
        ProductFactories::registerAll();
        const auto serial = juce::String ("GALLERY-") + model;
        kivsim_plug (model, serial.toRawUTF8(), -1, nullptr);

        {
            juce::Array<const ProductDefinition*> products;
            ProductDictionary::getInstance()->getProducts (products);
            for (auto* product : products)
                PresetStore::saveState (nullptr, juce::parseXML ("<gui show-product-reg=\"0\"><windows/></gui>"), *product);

            // The device list enumerates when it is made: after the plug.
            UacLib::UsbDevices devices;
            juce::ApplicationCommandManager commands;
            WindowManager::Options options;
            options.quit = [] {};
            options.hasNotificationArea = [] { return true; };
            options.createTrayIcon = false;
            options.devices = &devices;
            WindowManager manager (commands, options);
            manager.startDeviceMonitoring();

            if (manager.openWindow (0, false))
            {
                // The window's opening (the master section slides in, its titles fade), then its
                // meters at rest on levels the interface holds.
                auto* window = manager.getWindow (0);
                auto* mixer = manager.getDeviceObject() != nullptr ? manager.getDeviceObject()->getMixerModel() : nullptr;
                if (mixer != nullptr)
                    testsupport::holdMixerLevels (serial.toStdString(), *mixer);
                juce::MessageManager::getInstance()->runDispatchLoopUntil (1000);
                if (mixer != nullptr)
                    testsupport::settleMeters (*mixer, *window);
                picture = window->createComponentSnapshot (window->getLocalBounds(), true, 1.0f);
            }
            manager.closeAllWindows();
        }

        kivsim_unplug (serial.toRawUTF8());
        // The window manager set its own look as the default; the page is drawn in the gallery's.
        juce::LookAndFeel::setDefaultLookAndFeel (&context.look);
        setSize (juce::jmax (400, picture.getWidth()), juce::jmax (300, picture.getHeight()));
    }

    void paint (juce::Graphics& g) override
    {
        if (picture.isValid())
            g.drawImageAt (picture, 0, 0);
        else
            g.drawText ("no main window", getLocalBounds(), juce::Justification::centred);
    }

private:
    static void useOwnFolders()
    {
        // Never the user's own state file; the gallery's simulation folder when it has one.
        for (auto* name : { "XDG_CONFIG_HOME", "KIV_SIM_DIR" })
        {
            if (juce::String (name) == "KIV_SIM_DIR" && std::getenv (name) != nullptr)
                continue;
            const auto folder = juce::File::createTempFile ("kiv-window-gallery");
            folder.createDirectory();
            ::setenv (name, folder.getFullPathName().toRawUTF8(), 1);
        }
    }

    juce::Image picture;
};
} // namespace

GALLERY_PAGE ("app/main-window-kiv4", [] (gallery::Context& context) { return std::make_unique<MainWindowPage> ("kiv4", context); })
GALLERY_PAGE ("app/main-window-kiv8", [] (gallery::Context& context) { return std::make_unique<MainWindowPage> ("kiv8", context); })
GALLERY_PAGE ("app/main-window-kiv16", [] (gallery::Context& context) { return std::make_unique<MainWindowPage> ("kiv16", context); })
