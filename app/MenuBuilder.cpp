/*
 * Builds the menu bar's names, its menus and the tray menu anew at each call from the context the
 * caller passes in, and keeps no state of its own. Items carry command IDs, so choosing one goes
 * through the command manager to whichever target performs it. What appears depends on the known
 * product, the connection, the look and whether an icon is docked. The bar's names tie the first
 * two steps together: getMenu finds a menu by the text that getMenuBarNames gave out.
 */
#include "app/MenuBuilder.h"

#include "app/WindowManagerCommands.h"
#include "models/TessmarInterface.h"
#include "products/CommandIds.h"
#include "products/ProductDefinition.h"
#include "products/ProductFactory.h"

namespace
{
bool listsWindow (const ProductDefinition& product, int number)
{
    return product.getWindowDescriptors().count (number) != 0;
}

// Reads the product without a null check, so callers test context.product first. A product that
// lists window 2 but neither window 1 nor input groups gets a View menu only while no icon is
// docked.
bool offersView (const MenuBuilder::Context& context)
{
    const auto& product = *context.product;
    return product.hasInputGroupCommands() || listsWindow (product, 1)
        || (! context.notificationArea && listsWindow (product, 2));
}
} // namespace

juce::StringArray MenuBuilder::getMenuBarNames (const Context& context)
{
    juce::StringArray names { "File" };
    if (context.product != nullptr && offersView (context))
        names.add ("View");
    if (context.product != nullptr)
        names.add ("Setup");
    names.add ("Help");
    return names;
}

// Names are compared untranslated. One that matches nothing, or View and Setup without a product,
// gives an empty menu.
juce::PopupMenu MenuBuilder::getMenu (const Context& context, const juce::String& name)
{
    auto& commands = context.commands;
    juce::PopupMenu menu;

    if (name == "File")
    {
        menu.addCommandItem (&commands, CommandIds::open);
        menu.addCommandItem (&commands, CommandIds::save);
        menu.addSeparator();
        menu.addCommandItem (&commands, CommandIds::close);
        menu.addSeparator();
        menu.addCommandItem (&commands, juce::StandardApplicationCommandIDs::quit);
    }
    else if (name == "View" && context.product != nullptr)
    {
        menu = viewMenu (context);
    }
    else if (name == "Setup" && context.product != nullptr)
    {
        menu = setupMenu (context);
    }
    else if (name == "Help")
    {
        menu.addCommandItem (&commands, CommandIds::openManual);
        // A known product is enough for its own knowledge base here, connected or not.
        // Registration is left to the tray menu while an icon is docked.
        addKnowledgeBaseItems (menu, context, context.product != nullptr, ! context.notificationArea);
        menu.addSeparator();
        menu.addCommandItem (&commands, CommandIds::checkForUpdates);
        menu.addSeparator();
        menu.addCommandItem (&commands, CommandIds::about);
    }

    return menu;
}

juce::PopupMenu MenuBuilder::viewMenu (const Context& context)
{
    auto& commands = context.commands;
    const auto& product = *context.product;
    juce::PopupMenu menu;

    if (product.hasInputGroupCommands())
    {
        menu.addCommandItem (&commands, CommandIds::showAnalogueInputs);
        if (product.getNumOpticalInputs() > 0)
            menu.addCommandItem (&commands, CommandIds::showDigitalInputs);
        menu.addCommandItem (&commands, CommandIds::showDawReturns);
        menu.addSeparator();
    }

    // A known product is not enough for this item: it needs an open device object that has an
    // input control model.
    if (context.device != nullptr && context.device->getInputControlModel() != nullptr)
    {
        menu.addCommandItem (&commands, CommandIds::showMicPreControls);
        menu.addSeparator();
    }

    // Look 0 has no item for window 1, even when the product lists that window.
    if (context.look != 0)
        addWindowItem (menu, context, 1);
    // Without a docked icon its menu is not there to open this window.
    if (! context.notificationArea)
        addWindowItem (menu, context, 2);

    // Collected apart and attached only when there is a choice. A product with a single look, or a
    // look command nobody registered, leaves fewer than two items and no submenu.
    juce::PopupMenu styles;
    if (product.supportsGuiType (0))
        styles.addCommandItem (&commands, CommandIds::classicLook);
    if (product.supportsGuiType (1))
        styles.addCommandItem (&commands, CommandIds::modernLook);

    if (styles.getNumItems() >= 2)
    {
        menu.addSeparator();
        menu.addSubMenu (TRANS ("User Interface Style"), styles);
    }

    return menu;
}

// Adds nothing when the product is unknown or does not list the window, so callers need no check
// of their own.
void MenuBuilder::addWindowItem (juce::PopupMenu& menu, const Context& context, int number)
{
    if (context.product != nullptr && listsWindow (*context.product, number))
        menu.addCommandItem (&context.commands, WindowManagerCommands::commandForWindow (number));
}

void MenuBuilder::addKnowledgeBaseItems (juce::PopupMenu& menu, const Context& context, bool productKnown, bool withRegistration)
{
    menu.addCommandItem (&context.commands, productKnown ? CommandIds::visitProductKnowledgeBase : CommandIds::visitTessmarKnowledgeBase);
    if (withRegistration && context.connected)
        menu.addCommandItem (&context.commands, CommandIds::registerProduct);
}

juce::PopupMenu MenuBuilder::bufferSizeMenu (const Context& context, bool withLargest)
{
    juce::PopupMenu sizes;
    const auto last = withLargest ? CommandIds::bufferSize8192 : CommandIds::bufferSize4096;
    // Counts through the command IDs, so those from bufferSize16 to the last must be consecutive
    // and in the order the menu should show. The menu bar goes up to 8192, the tray menu stops at
    // 4096.
    for (auto id = (juce::CommandID) CommandIds::bufferSize16; id <= (juce::CommandID) last; ++id)
        sizes.addCommandItem (&context.commands, id);
    return sizes;
}

juce::PopupMenu MenuBuilder::sampleRateMenu (const Context& context)
{
    juce::PopupMenu rates;
    // Relies on consecutive IDs in the same way; a rate numbered outside these two ends does not
    // appear.
    for (auto id = (juce::CommandID) CommandIds::sampleRate44k1; id <= (juce::CommandID) CommandIds::sampleRate96k; ++id)
        rates.addCommandItem (&context.commands, id);
    return rates;
}

juce::PopupMenu MenuBuilder::setupMenu (const Context& context)
{
    auto& commands = context.commands;
    juce::PopupMenu menu;

    menu.addSubMenu (TRANS ("Set ASIO Buffer Size"), bufferSizeMenu (context, true));
    menu.addSeparator();
    menu.addSubMenu (TRANS ("Set Sample Rate"), sampleRateMenu (context));

    // The product's own items come from its factory and are missing while no session exists.
    if (context.factory != nullptr)
        context.factory->addMenuItems (commands, menu);

    bool separated = false;
    for (auto id : { (juce::CommandID) CommandIds::storeStandaloneState, (juce::CommandID) CommandIds::enableArtistMix })
    {
        if (commands.getCommandForID (id) == nullptr)
            continue;
        // The separator comes with the first command that is registered, so with neither
        // registered none is added.
        if (! separated)
            menu.addSeparator();
        separated = true;
        menu.addCommandItem (&commands, id);
    }

    return menu;
}

std::unique_ptr<juce::PopupMenu> MenuBuilder::createTrayMenu (const Context& context)
{
    auto& commands = context.commands;
    auto menu = std::make_unique<juce::PopupMenu>();

    addWindowItem (*menu, context, 0);
    addWindowItem (*menu, context, 2);

    menu->addSeparator();
    menu->addCommandItem (&commands, CommandIds::about);
    // Here the connection decides, not the known product: the window manager keeps its product
    // after a removal, and the tray menu then goes back to the maker's page.
    addKnowledgeBaseItems (*menu, context, context.connected, true);
    menu->addCommandItem (&commands, CommandIds::checkForUpdates);
    menu->addSeparator();

    if (context.connected)
    {
        menu->addSubMenu (TRANS ("Set ASIO Buffer Size"), bufferSizeMenu (context, false));
        menu->addSubMenu (TRANS ("Set Sample Rate"), sampleRateMenu (context));
    }

    if (context.factory != nullptr)
        context.factory->addMenuItems (commands, *menu);

    menu->addSeparator();
    // This command goes to the window manager's requestQuit. The menu bar's standard quit goes
    // through the application object, which refuses while a modal component is open.
    menu->addCommandItem (&commands, CommandIds::quit);
    return menu;
}
