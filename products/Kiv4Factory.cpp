/*
 * Makes the objects that are specific to this model, all working on the factory's own device.
 * Windows come in two halves that share a window number: createWindow builds the frame and
 * createWindowContent the panel that goes with it. The mixer window gets its frame here but no
 * panel.
 */
#include "products/Kiv4Factory.h"

#include "products/Kiv4Defaults.h"
#include "products/Kiv4SettingsDeserialiser.h"
#include "products/Kiv4SettingsSerialiser.h"
#include "ui/panels/FileManagementComponent.h"
#include "ui/panels/KivSystemComponent.h"
#include "ui/panels/StatefulDocumentWindow.h"

std::unique_ptr<Product::SettingsSerialiser> Kiv4Factory::createSettingsSerialiser()
{
    return std::make_unique<Product::Kiv4SettingsSerialiser> (getDevice());
}

std::unique_ptr<Product::SettingsDeserialiser> Kiv4Factory::createSettingsDeserialiser()
{
    return std::make_unique<Product::Kiv4SettingsDeserialiser> (getDevice());
}

std::unique_ptr<Product::Defaults> Kiv4Factory::createDefaults()
{
    return std::make_unique<Product::Kiv4Defaults> (getDevice());
}

std::unique_ptr<StatefulDocumentWindow> Kiv4Factory::createWindow (int windowNumber, const WindowDescriptor& descriptor,
                                                                   juce::MenuBarModel* menuModel, int look,
                                                                   std::function<void()> onClose)
{
    // Each call takes one branch, so onClose is moved at most once. A number outside the three
    // constants gives a null pointer.
    switch (windowNumber)
    {
        case controlPanelWindow:
        case presetWindow:
            return makeFixedSizeWindow (windowNumber, descriptor, menuModel, std::move (onClose));
        case mixerWindow:
            // The look matters only for the console window; the fixed-size windows ignore it.
            return makeConsoleWindow (windowNumber, descriptor, menuModel, look, std::move (onClose));
        default:
            return {};
    }
}

// The null result covers mixerWindow as well as unknown numbers, so it does not by itself mean a
// bad number.
std::unique_ptr<WindowContentComponent> Kiv4Factory::createWindowContent (int windowNumber)
{
    if (windowNumber == controlPanelWindow)
        return std::make_unique<KivSystemComponent> (getDevice());

    if (windowNumber == presetWindow)
    {
        auto pages = std::make_unique<FileManagementComponent> (getDevice(), nullptr, nullptr);
        // This panel is sized here, while the control panel is returned as constructed.
        pages->setSize (presetWindowWidth, presetWindowHeight);
        return pages;
    }

    return {};
}
