/*
 * Creates what is particular to this model: its windows and their content, its menu entries, and
 * the objects that save, load and reset a device. Those objects are new on each call and belong to
 * the caller, but they work on the device from getDevice(), which has to outlive them. Windows are
 * chosen by number, and a number without a match gives a null pointer.
 */
#include "products/KivRackFactory.h"

#include "products/CommandIds.h"
#include "products/KivRackDefaults.h"
#include "products/KivRackSettingsDeserialiser.h"
#include "products/KivRackSettingsSerialiser.h"
#include "ui/panels/StatefulDocumentWindow.h"
#include "ui/panels/SystemComponent.h"
#include "models/MixerModel.h"
#include "models/TessmarInterface.h"

std::unique_ptr<Product::SettingsSerialiser> KivRackFactory::createSettingsSerialiser()
{
    return std::make_unique<Product::KivRackSettingsSerialiser> (getDevice());
}

std::unique_ptr<Product::SettingsDeserialiser> KivRackFactory::createSettingsDeserialiser()
{
    return std::make_unique<Product::KivRackSettingsDeserialiser> (getDevice());
}

std::unique_ptr<Product::Defaults> KivRackFactory::createDefaults()
{
    return std::make_unique<Product::KivRackDefaults> (getDevice());
}

// The mixer opens in a console window that takes the look; the system panel has a fixed size and
// ignores it. Each branch returns at once, so onClose is moved from no more than once.
std::unique_ptr<StatefulDocumentWindow> KivRackFactory::createWindow (int windowNumber, const WindowDescriptor& descriptor,
                                                                      juce::MenuBarModel* menuModel, int look,
                                                                      std::function<void()> onClose)
{
    if (windowNumber == mixerWindow)
        return makeConsoleWindow (windowNumber, descriptor, menuModel, look, std::move (onClose));
    if (windowNumber == systemWindow)
        return makeFixedSizeWindow (windowNumber, descriptor, menuModel, std::move (onClose));
    return {};
}

std::unique_ptr<WindowContentComponent> KivRackFactory::createWindowContent (int windowNumber)
{
    // The mixer number also ends here with null, as createWindow() has its window made by
    // makeConsoleWindow() instead.
    if (windowNumber != systemWindow)
        return {};

    // The page needs both models; an interface without them gets an empty window.
    auto& device = getDevice();
    // The mixer test has to stay ahead of the last one, which calls through that pointer.
    if (device.getSystemModel() == nullptr || device.getMixerModel() == nullptr
        || device.getMixerModel()->getMonitorControllerModel() == nullptr)
        return {};
    return std::make_unique<SystemComponent> (device);
}

void KivRackFactory::addMenuItems (juce::ApplicationCommandManager& commandManager, juce::PopupMenu& menu)
{
    using namespace CommandIds;
    addCommandSubmenu (commandManager, menu, "Set Clock Source", {}, { clockInternal, clockOptical1, clockOptical2 });
    // These are the loop-back commands KivRackProductDefinition gives names to; keep the two lists
    // in step.
    addCommandSubmenu (commandManager, menu, "Input Routing", "ADAT 15 & 16 / Loop-back Input Source",
                       { loopBackOptical, loopBackDirect1, loopBackDirect3, loopBackDirect5, loopBackDirect7, loopBackDirect9,
                         loopBackMainMix, loopBackCueA, loopBackCueB, loopBackCueC, loopBackCueD });
}
