/*
 * Plugs the model into the common factory by overriding the hooks for windows, settings, defaults
 * and menus. Window content is not overridden, so that call stays with the base class.
 */
#pragma once

#include "products/ProductFactoryBase.h"

/** The KIV 8's factory: its mixer window, device settings and reset defaults. */
class Kiv8Factory : public ProductFactoryBase
{
public:
    /* The nine style values go by position, so check them against ModelStyle whenever its members
       change. */
    explicit Kiv8Factory (TessmarInterface& deviceToServe) : ProductFactoryBase (deviceToServe, ModelStyle { true, false, true, 0, true, true, true, true, false }) {}

    std::unique_ptr<StatefulDocumentWindow> createWindow (int windowNumber, const WindowDescriptor& descriptor,
                                                          juce::MenuBarModel* menuModel, int look,
                                                          std::function<void()> onClose) override;

    /* Each call to these three makes a new object that belongs to the caller. */
    std::unique_ptr<Product::SettingsSerialiser> createSettingsSerialiser() override;
    std::unique_ptr<Product::SettingsDeserialiser> createSettingsDeserialiser() override;
    std::unique_ptr<Product::Defaults> createDefaults() override;

    void addMenuItems (juce::ApplicationCommandManager& commandManager, juce::PopupMenu& menu) override;
};
