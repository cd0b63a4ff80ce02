#include "app/MenuBuilder.h"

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

bool offersView (const ProductDefinition& product)
{
    return product.hasInputGroupCommands() || listsWindow (product, 1);
}
} // namespace

juce::StringArray MenuBuilder::getMenuBarNames (const Context& context)
{
    juce::StringArray names { "File" };
    if (context.product != nullptr && offersView (*context.product))
        names.add ("View");
    if (context.product != nullptr)
        names.add ("Setup");
    names.add ("Help");
    return names;
}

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
        menu.addCommandItem (&commands, context.product != nullptr ? CommandIds::visitProductKnowledgeBase
                                                                  : CommandIds::visitTessmarKnowledgeBase);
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

    if (context.device != nullptr && context.device->getInputControlModel() != nullptr)
    {
        menu.addCommandItem (&commands, CommandIds::showMicPreControls);
        menu.addSeparator();
    }

    if (context.look != 0 && listsWindow (product, 1))
        menu.addCommandItem (&commands, CommandIds::showWindow1);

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

juce::PopupMenu MenuBuilder::bufferSizeMenu (const Context& context, bool withLargest)
{
    juce::PopupMenu sizes;
    const auto last = withLargest ? CommandIds::bufferSize8192 : CommandIds::bufferSize4096;
    for (auto id = (juce::CommandID) CommandIds::bufferSize16; id <= (juce::CommandID) last; ++id)
        sizes.addCommandItem (&context.commands, id);
    return sizes;
}

juce::PopupMenu MenuBuilder::sampleRateMenu (const Context& context)
{
    juce::PopupMenu rates;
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

    if (context.factory != nullptr)
        context.factory->addMenuItems (commands, menu);

    bool separated = false;
    for (auto id : { (juce::CommandID) CommandIds::storeStandaloneState, (juce::CommandID) CommandIds::enableArtistMix })
    {
        if (commands.getCommandForID (id) == nullptr)
            continue;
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

    if (context.product != nullptr)
    {
        if (listsWindow (*context.product, 0))
            menu->addCommandItem (&commands, CommandIds::showWindow0);
        if (listsWindow (*context.product, 2))
            menu->addCommandItem (&commands, CommandIds::showWindow2);
    }

    menu->addSeparator();
    menu->addCommandItem (&commands, CommandIds::about);
    if (context.connected)
    {
        menu->addCommandItem (&commands, CommandIds::visitProductKnowledgeBase);
        menu->addCommandItem (&commands, CommandIds::registerProduct);
    }
    else
    {
        menu->addCommandItem (&commands, CommandIds::visitTessmarKnowledgeBase);
    }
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
    menu->addCommandItem (&commands, CommandIds::quit);
    return menu;
}
