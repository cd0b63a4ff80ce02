// Gallery pages of the application's menus on simulated KIV 8 and KIV 16 with the mixer
// window's commands registered: the menu bar, each menu and the notification-area menu,
// drawn by the look as a popup menu draws them.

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
/** A menu as its popup window shows it: background, items, separators, ticks, submenu arrows
    and key shortcuts, each drawn by the look. */
class MenuPicture : public juce::Component
{
public:
    MenuPicture (juce::PopupMenu menuToShow, juce::LookAndFeel& lookToUse) : menu (std::move (menuToShow)), look (lookToUse)
    {
        setLookAndFeel (&look);
        int width = 120, height = 2 * border;
        juce::PopupMenu::MenuItemIterator it (menu);
        while (it.next())
        {
            int w = 0, h = 0;
            look.getIdealPopupMenuItemSize (it.getItem().text + "   " + shortcutOf (it.getItem()), it.getItem().isSeparator, -1, w, h);
            width = juce::jmax (width, w + 40);
            height += h;
        }
        setSize (width, height);
    }

    ~MenuPicture() override { setLookAndFeel (nullptr); }

    void paint (juce::Graphics& g) override
    {
        look.drawPopupMenuBackground (g, getWidth(), getHeight());
        int y = border;
        juce::PopupMenu::MenuItemIterator it (menu);
        while (it.next())
        {
            const auto& item = it.getItem();
            int w = 0, h = 0;
            look.getIdealPopupMenuItemSize (item.text, item.isSeparator, -1, w, h);
            look.drawPopupMenuItem (g, { 0, y, getWidth(), h }, item.isSeparator, item.isEnabled, false, item.isTicked,
                                    item.subMenu != nullptr, item.text, shortcutOf (item), nullptr, nullptr);
            y += h;
        }
    }

private:
    static juce::String shortcutOf (const juce::PopupMenu::Item& item)
    {
        if (item.commandManager == nullptr)
            return {};
        const auto keys = item.commandManager->getKeyMappings()->getKeyPressesAssignedToCommand (item.itemID);
        return keys.isEmpty() ? juce::String() : keys.getFirst().getTextDescriptionWithIcons();
    }

    static constexpr int border = 4;
    juce::PopupMenu menu;
    juce::LookAndFeel& look;
};

/** A window manager connected to one simulated interface, with the mixer's commands, in an
    application-data folder of its own. */
class MenuPage : public juce::Component
{
public:
    MenuPage (const char* model, gallery::Context& context) : look (context.look)
    {
        prepareFolders();
        ProductFactories::registerAll();
        serial = makeSerial (model);
        kivsim_plug (model, serial.toRawUTF8(), -1, nullptr);
        // The device list enumerates when it is made: after the plug.
        devices = std::make_unique<UacLib::UsbDevices>();

        WindowManager::Options options;
        options.quit = [] {};
        options.hasNotificationArea = [] { return true; };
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
        const auto names = manager->getMenuBarNames();
        int x = 10, widest = 0;
        for (int i = 0; i < names.size(); ++i)
        {
            const auto menu = manager->getMenuForIndex (i, names[i]);
            auto& picture = *pictures.add (new MenuPicture (menu, look));
            addAndMakeVisible (picture);
            picture.setTopLeftPosition (x, 40);
            widest = juce::jmax (widest, picture.getBottom());

            // The Setup menu's driver submenus below it.
            int y = picture.getBottom() + 16;
            juce::PopupMenu::MenuItemIterator it (menu);
            while (names[i] == "Setup" && it.next())
            {
                if (it.getItem().subMenu == nullptr)
                    continue;
                auto& sub = *pictures.add (new MenuPicture (*it.getItem().subMenu, look));
                addAndMakeVisible (sub);
                sub.setTopLeftPosition (x, y);
                y = sub.getBottom() + 16;
                widest = juce::jmax (widest, sub.getBottom());
            }
            x = picture.getRight() + 16;
        }
        auto& tray = *pictures.add (new MenuPicture (*manager->createTrayMenu(), look));
        addAndMakeVisible (tray);
        tray.setTopLeftPosition (x + 24, 40);
        setSize (tray.getRight() + 10, juce::jmax (widest, tray.getBottom()) + 10);
    }

    ~MenuPage() override
    {
        bar.setModel (nullptr);
        pictures.clear();
        manager.reset();
        devices.reset();
        kivsim_unplug (serial.toRawUTF8());
        juce::LookAndFeel::setDefaultLookAndFeel (&look);
        setLookAndFeel (nullptr);
    }

    void resized() override { bar.setBounds (0, 0, getWidth(), 24); }
    void paint (juce::Graphics& g) override { g.fillAll (look.findColour (juce::ResizableWindow::backgroundColourId)); }

private:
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
    juce::OwnedArray<MenuPicture> pictures;
};
} // namespace

GALLERY_PAGE ("app/menus-kiv8", [] (gallery::Context& context) { return std::make_unique<MenuPage> ("kiv8", context); })
GALLERY_PAGE ("app/menus-kiv16", [] (gallery::Context& context) { return std::make_unique<MenuPage> ("kiv16", context); })
