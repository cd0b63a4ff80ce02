/*
 * Makes the model's window, settings objects, defaults and menu entries for the factory's device.
 * The one window is number 0 and uses the console frame.
 */
#include "products/Kiv8Factory.h"

#include "products/CommandIds.h"
#include "products/Kiv8Defaults.h"
#include "products/Kiv8SettingsDeserialiser.h"
#include "products/Kiv8SettingsSerialiser.h"
#include "ui/panels/StatefulDocumentWindow.h"

std::unique_ptr<Product::SettingsSerialiser> Kiv8Factory::createSettingsSerialiser()
{
    return std::make_unique<Product::Kiv8SettingsSerialiser> (getDevice());
}

std::unique_ptr<Product::SettingsDeserialiser> Kiv8Factory::createSettingsDeserialiser()
{
    return std::make_unique<Product::Kiv8SettingsDeserialiser> (getDevice());
}

// The returned object keeps a reference to the device, so the device has to outlive it.
std::unique_ptr<Product::Defaults> Kiv8Factory::createDefaults()
{
    return std::make_unique<Product::Kiv8Defaults> (getDevice());
}

std::unique_ptr<StatefulDocumentWindow> Kiv8Factory::createWindow (int windowNumber, const WindowDescriptor& descriptor,
                                                                   juce::MenuBarModel* menuModel, int look,
                                                                   std::function<void()> onClose)
{
    // Matches the single key in the window table of Kiv8ProductDefinition.cpp; any other number
    // gives a null pointer.
    if (windowNumber == 0)
        return makeConsoleWindow (windowNumber, descriptor, menuModel, look, std::move (onClose));
    return {};
}

void Kiv8Factory::addMenuItems (juce::ApplicationCommandManager& commandManager, juce::PopupMenu& menu)
{
    using namespace CommandIds;
    // These five ids are the loop-back entries of the command table in Kiv8ProductDefinition.cpp,
    // in the same order, so keep the two lists in step.
    addCommandSubmenu (commandManager, menu, "Input Routing", "Loop-back Input Source",
                       { loopBackDirect1, loopBackDirect3, loopBackDirect5, loopBackMainMix, loopBackCueA });
}
