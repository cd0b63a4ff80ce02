// Gallery pages of the application's menus on simulated KIV 8 and KIV 16 with the mixer
// window's commands registered: the menu bar, each menu, the Setup menu's submenus and the
// notification-area menu, each shown as a real popup menu inside the page. KIV 4 and KIV 8 also
// without a notification area, where the menu bar takes over the tray menu's window command and
// "Register Product".

#include "app/WindowManager.h"
#include "app/presets/PresetStore.h"
#include "models/ProductDictionary.h"
#include "products/ProductDefinition.h"
#include "products/ProductFactories.h"
#include "sim/KivSimHooks.h"
#include "tests/ui/gallery/Gallery.h"

#include <cstdlib>

namespace
{
/** A window manager connected to one simulated interface, with the mixer's commands, in an
    application-data folder of its own, with or without a notification area. */
class MenuPage : public juce::Component
{
public:
    MenuPage (const char* model, gallery::Context& context, bool notificationArea = true) : look (context.look)
    {
        prepareFolders();
        ProductFactories::registerAll();
        serial = makeSerial (model);
        kivsim_plug (model, serial.toRawUTF8(), -1, nullptr);
        // The device list enumerates when it is made: after the plug.
        devices = std::make_unique<UacLib::UsbDevices>();

        WindowManager::Options options;
        options.quit = [] {};
        options.hasNotificationArea = [notificationArea] { return notificationArea; };
        options.createTrayIcon = false;
        options.devices = devices.get();
        manager = std::make_unique<WindowManager> (commands, options);
        storeQuietGui();
        manager->startDeviceMonitoring();
        // The mixer registers its own commands; the menus then show them.
        manager->openWindow (0, false);
        manager->closeAllWindows();
        juce::LookAndFeel::setDefaultLookAndFeel (&look);

        setLookAndFeel (&look);
        bar.setModel (manager.get());
        addAndMakeVisible (bar);
        // Large enough for every menu while they are placed; cut to what they cover after.
        setSize (1600, 1100);
        const auto names = manager->getMenuBarNames();
        int x = 10;
        for (int i = 0; i < names.size(); ++i)
        {
            const auto menu = manager->getMenuForIndex (i, names[i]);
            const auto area = show (menu, { x, 40 });

            // The Setup menu's driver submenus below it.
            int y = area.getBottom() + 16;
            juce::PopupMenu::MenuItemIterator it (menu);
            while (names[i] == "Setup" && it.next())
                if (it.getItem().subMenu != nullptr)
                    y = show (*it.getItem().subMenu, { x, y }).getBottom() + 16;

            x = area.getRight() + 16;
        }
        show (*manager->createTrayMenu(), { x + 24, 40 });
        setSize (covered.getRight() + 10, covered.getBottom() + 10);
    }

    ~MenuPage() override
    {
        // The menus' windows are deleted when their modal state ends.
        juce::PopupMenu::dismissAllActiveMenus();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        bar.setModel (nullptr);
        manager.reset();
        devices.reset();
        kivsim_unplug (serial.toRawUTF8());
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        setLookAndFeel (nullptr);
    }

    void resized() override { bar.setBounds (0, 0, getWidth(), 24); }
    void paint (juce::Graphics& g) override { g.fillAll (gallery::windowBackground (look)); }

private:
    /** Shows the menu as a popup inside the page with its top-left corner at the point, as it
        opens under a menu-bar item; answers the area its window covers. */
    juce::Rectangle<int> show (juce::PopupMenu menu, juce::Point<int> topLeft)
    {
        const auto before = getNumChildComponents();
        menu.showMenuAsync (juce::PopupMenu::Options().withParentComponent (this).withTargetScreenArea ({ topLeft.x, topLeft.y - 1, 1, 1 }));
        if (getNumChildComponents() == before)
            return { topLeft.x, topLeft.y, 0, 0 };
        const auto area = getChildComponent (getNumChildComponents() - 1)->getBounds();
        covered = covered.getUnion (area);
        return area;
    }

    static void prepareFolders()
    {
        // Never the user's own state file or simulation.
        for (auto* name : { "XDG_CONFIG_HOME", "KIV_SIM_DIR" })
        {
            if (std::getenv (name) != nullptr && juce::String (name) == "KIV_SIM_DIR")
                continue;
            const auto folder = juce::File::createTempFile ("kiv-menu-gallery");
            folder.createDirectory();
            ::setenv (name, folder.getFullPathName().toRawUTF8(), 1);
        }
    }

    static juce::String makeSerial (const char* model) { return juce::String ("MENUS-") + model; }

    void storeQuietGui()
    {
        juce::Array<const ProductDefinition*> products;
        ProductDictionary::getInstance()->getProducts (products);
        for (auto* product : products)
            PresetStore::saveState (nullptr, juce::parseXML ("<gui show-product-reg=\"0\"><windows/></gui>"), *product);
    }

    juce::LookAndFeel& look;
    juce::String serial;
    juce::ApplicationCommandManager commands;
    std::unique_ptr<UacLib::UsbDevices> devices;
    std::unique_ptr<WindowManager> manager;
    juce::MenuBarComponent bar;
    juce::Rectangle<int> covered;
};
} // namespace

GALLERY_PAGE ("app/menus-kiv8", [] (gallery::Context& context) { return std::make_unique<MenuPage> ("kiv8", context); })
GALLERY_PAGE ("app/menus-kiv16", [] (gallery::Context& context) { return std::make_unique<MenuPage> ("kiv16", context); })
GALLERY_PAGE ("app/menus-kiv4-without-tray", [] (gallery::Context& context) { return std::make_unique<MenuPage> ("kiv4", context, false); })
GALLERY_PAGE ("app/menus-kiv8-without-tray", [] (gallery::Context& context) { return std::make_unique<MenuPage> ("kiv8", context, false); })
